/*
 * Writes a record's best values, elements 1 to 30, as decimal numbers joined by '|', and reads
 * them back with strtol.
 */
#include "record_bests.h"

#include <cstdlib>

std::string BestsText(const GameRecord& r) {
    std::string text;
    for (size_t k = 1; k <= 30; ++k) {
        if (k > 1) text += "|";
        text += std::to_string(r.best[k]);
    }
    return text;
}

void ReadBests(const std::string& text, GameRecord& r) {
    size_t start = 0;
    // After the last field, start passes text.size() and the loop stops, so elements beyond the
    // last field keep their prior values.
    for (size_t k = 1; k <= 30 && start <= text.size(); ++k) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        r.best[k] = static_cast<int32_t>(std::strtol(text.substr(start, end - start).c_str(), nullptr, 10));
        start = end + 1;
    }
}
