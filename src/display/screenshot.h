#pragma once
// F11: the current picture saved as a PNG in the data folder.
#include <string>

void TakeScreenshot();
std::string CleanFileName(const std::string& text);
