#pragma once
// The plain text of one score record line, before scrambling and after unscrambling.
#include <cstdint>
#include <string>
#include <string_view>

#include "scores/scores.h"

// Between the record's fields and its 30 best values; the pound sign is one byte, code 163.
inline const std::string kRecordSeparator = ";]*-\xA3?X91iO8%";

// Score|Name|Badges|Timestamp|Level|GameMode|GameFlags|Quit, the separator, Best 1 to 30 by "|".
std::string RecordLineText(const Scores& record);
// False when the text is no record (it holds no "|" before the separator).
bool ReadRecordLine(const std::string& plain, Scores& record);
// Fields that are counts and flags are read as their absolute value (TextToInt).
int32_t AbsoluteInt(std::string_view text);
