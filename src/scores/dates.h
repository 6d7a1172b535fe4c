#pragma once
// The framework's timestamps and their date and time texts.
#include <cstdint>
#include <string>

int64_t MakeTimestamp(const std::string& dateText);  // "" means now
std::string TimeText(int64_t timestamp);             // 14:05:09
std::string DateText(int64_t timestamp);             // 13-02-2012
