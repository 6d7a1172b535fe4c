#pragma once
// The framework's timestamps and their date and time texts. A timestamp counts
// every month as 31 days and every year as 12 months, so it is not real seconds,
// but later moments always give larger values.
#include <cstdint>
#include <string>

// dateText is "" for today, or "DD MON YYYY" with an English month abbreviation
// (an unknown month counts as month 0). The time is always the clock's now.
int64_t MakeTimestamp(const std::string& dateText);
int64_t TimestampOf(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                    int64_t second);
std::string TimeText(int64_t timestamp);  // 14:05:09
std::string DateText(int64_t timestamp);  // 13-02-2012
