#include "scores/dates.h"

#include <array>
#include <cstdio>

#include "platform/system.h"
#include "shell/text_fields.h"

namespace {

// English whatever the machine's language: the month must be found again.
constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Characters from position first (from 1), count of them; shorter near the end.
std::string Part(const std::string& text, size_t first, size_t count) {
    if (first > text.size()) return "";
    return text.substr(first - 1, count);
}

int64_t NonNegative(int32_t v) { return v < 0 ? -static_cast<int64_t>(v) : v; }

int64_t MonthNumber(const std::string& abbreviation) {
    for (size_t m = 0; m < kMonths.size(); ++m) {
        if (abbreviation == kMonths[m]) return static_cast<int64_t>(m) + 1;
    }
    return 0;
}

// Remainder and quotient rounded down, so that a timestamp read from a damaged
// file still gives hours, days and months within their ranges.
int64_t FloorMod(int64_t a, int64_t b) { return ((a % b) + b) % b; }
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

std::string TwoDigits(int64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(v));
    return text;
}

}  // namespace

int64_t TimestampOf(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                    int64_t second) {
    return ((((year * 12 + month) * 31 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

int64_t MakeTimestamp(const std::string& dateText) {
    const platform::LocalDateTime now = platform::LocalNow();
    // Today's date is taken as numbers rather than as a text, so the month
    // never depends on the language of the machine.
    if (dateText.empty()) {
        return TimestampOf(now.year, now.month, now.day, now.hour, now.minute, now.second);
    }
    const std::string date = UpperCase(dateText);
    const int64_t year = NonNegative(TextToInt(Part(date, 8, 4)));
    const int64_t day = NonNegative(TextToInt(Part(date, 1, 2)));
    const int64_t month = MonthNumber(Part(date, 4, 3));
    return TimestampOf(year, month, day, now.hour, now.minute, now.second);
}

std::string TimeText(int64_t timestamp) {
    const int64_t seconds = FloorMod(timestamp, 60);
    const int64_t minutes = FloorMod(FloorDiv(timestamp, 60), 60);
    const int64_t hours = FloorMod(FloorDiv(timestamp, 3600), 24);
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string DateText(int64_t timestamp) {
    const int64_t d = FloorDiv(timestamp, 86400);
    const int64_t day = FloorMod(d - 1, 31) + 1;
    const int64_t m = (d - day) / 31;
    const int64_t month = FloorMod(m - 1, 12) + 1;
    const int64_t year = (m - month) / 12;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld-%02lld-%04lld", static_cast<long long>(day),
                  static_cast<long long>(month), static_cast<long long>(year));
    return text;
}
