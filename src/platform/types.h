#pragma once
// Small types shared by every facility of the platform layer.
//
// Texts everywhere in the program are std::string holding one byte per
// character: codes 0 to 255 (Latin-1), exactly as they are written to the
// 8-bit text files. The platform converts to and from UTF-8 where SDL wants it.
#include <cstdint>
#include <string>

namespace platform {

// A loaded image, font, pixmap, sound, channel or socket. 0 means none; every
// operation given handle 0 does nothing and answers 0, false or an empty text.
using Handle = int;

}  // namespace platform
