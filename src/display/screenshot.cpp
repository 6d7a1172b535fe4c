#include "display/screenshot.h"
// STUB
void TakeScreenshot() {}
std::string CleanFileName(const std::string& t) { return t; }
