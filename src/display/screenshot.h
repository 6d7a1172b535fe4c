#pragma once
// F11: the current picture saved as a PNG in the data folder.
#include <string>

#include "platform/types.h"

void TakeScreenshot();
std::string CleanFileName(const std::string& text);
// "<game title> (<kind>_09 Dec 2012_183501)<extension>": the name of a shot
// taken now, the same for screenshots and GIFs.
std::string DatedShotName(const std::string& kind, const std::string& extension);
// Sets every pixel's alpha byte to 255, keeping red, green and blue.
void MakeOpaque(platform::Handle pixmap);
