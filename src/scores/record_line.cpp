#include "scores/record_line.h"

#include <cstdint>
#include <limits>

#include "shell/text_fields.h"

namespace {

constexpr int kBestCount = 30;

}  // namespace

// The one value without a positive twin reads as the largest instead of overflowing.
int32_t AbsoluteInt(const std::string& text) {
    const int32_t v = TextToInt(text);
    if (v == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return v < 0 ? -v : v;
}

std::string RecordLineText(const Scores& record) {
    std::string text = std::to_string(record.Score) + "|" + record.Name + "|" +
                       std::to_string(record.Badges) + "|" + std::to_string(record.Timestamp) +
                       "|" + std::to_string(record.Level) + "|" + std::to_string(record.GameMode) +
                       "|" + std::to_string(record.GameFlags) + "|" + std::to_string(record.Quit) +
                       kRecordSeparator;
    for (int k = 1; k <= kBestCount; ++k) {
        if (k > 1) text += "|";
        text += std::to_string(record.Best[static_cast<size_t>(k)]);
    }
    return text;
}

bool ReadRecordLine(const std::string& plain, Scores& record) {
    const size_t cut = plain.find(kRecordSeparator);
    const std::string main = plain.substr(0, cut);
    const std::string bests = cut == std::string::npos ? plain : plain.substr(cut + kRecordSeparator.size());
    if (main.find('|') == std::string::npos) return false;

    // Fields in order, each found from the end of the one before.
    FieldReader field(main, "|");
    record = Scores{};
    record.Score = TextToLong(field.Next());
    record.Name = Trim(field.Next());
    record.Badges = AbsoluteInt(field.Next());
    record.Timestamp = TextToLong(field.Next());
    record.Level = AbsoluteInt(field.Next());
    record.GameMode = AbsoluteInt(field.Next());
    record.GameFlags = AbsoluteInt(field.Next());
    record.Quit = AbsoluteInt(field.Next());
    FieldReader best(bests, "|");
    for (int k = 1; k <= kBestCount; ++k) {
        record.Best[static_cast<size_t>(k)] = AbsoluteInt(best.Next());
    }
    return true;
}
