#include "scores/record_line.h"

#include <cstdint>
#include <limits>

#include "shell/text_fields.h"

namespace {

constexpr int kBestCount = 30;

}  // namespace

// The one value without a positive twin reads as the largest instead of overflowing.
int32_t AbsoluteInt(std::string_view text) {
    const int32_t v = TextToInt(text);
    if (v == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return v < 0 ? -v : v;
}

std::string RecordLineText(const Scores& record) {
    // Built in one buffer: every record of the score file passes here on each save.
    std::string text;
    text.reserve(record.Name.size() + kRecordSeparator.size() + 160);
    const auto field = [&text](const auto& value) { text.append(std::to_string(value)).push_back('|'); };
    field(record.Score);
    text.append(record.Name).push_back('|');
    field(record.Badges);
    field(record.Timestamp);
    field(record.Level);
    field(record.GameMode);
    field(record.GameFlags);
    text.append(std::to_string(record.Quit)).append(kRecordSeparator);
    for (int k = 1; k <= kBestCount; ++k) {
        if (k > 1) text.push_back('|');
        text.append(std::to_string(record.Best[static_cast<size_t>(k)]));
    }
    return text;
}

bool ReadRecordLine(const std::string& plain, Scores& record) {
    const size_t cut = plain.find(kRecordSeparator);
    const std::string_view main = std::string_view(plain).substr(0, cut);
    const std::string_view bests =
        cut == std::string::npos ? std::string_view(plain) : std::string_view(plain).substr(cut + kRecordSeparator.size());
    if (main.find('|') == std::string_view::npos) return false;

    // Fields in order, each found from the end of the one before.
    FieldReader field(main, "|");
    record = Scores{};
    record.Score = TextToLong(field.NextView());
    record.Name = Trim(field.NextView());
    record.Badges = AbsoluteInt(field.NextView());
    record.Timestamp = TextToLong(field.NextView());
    record.Level = AbsoluteInt(field.NextView());
    record.GameMode = AbsoluteInt(field.NextView());
    record.GameFlags = AbsoluteInt(field.NextView());
    record.Quit = AbsoluteInt(field.NextView());
    FieldReader best(bests, "|");
    for (int k = 1; k <= kBestCount; ++k) {
        record.Best[static_cast<size_t>(k)] = AbsoluteInt(best.NextView());
    }
    return true;
}
