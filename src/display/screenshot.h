#pragma once
// F11: the current picture saved as a PNG in the data folder.
#include <string>

#include "platform/types.h"

void TakeScreenshot();
std::string CleanFileName(const std::string& text);
// Sets every pixel's alpha byte to 255, keeping red, green and blue.
void MakeOpaque(platform::Handle pixmap);
