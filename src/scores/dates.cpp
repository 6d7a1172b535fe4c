#include "scores/dates.h"
// STUB
int64_t MakeTimestamp(const std::string&) { return 0; }
std::string TimeText(int64_t) { return ""; }
std::string DateText(int64_t) { return ""; }
