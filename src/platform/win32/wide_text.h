#pragma once
// Our texts are UTF-8; Windows' own calls take UTF-16. Paths and captions
// are turned over at each call of the system's, and only there.
#include <string>

namespace platform::win32 {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
std::string Utf8(const wchar_t* wide);
// A Latin-1 text (the game's 8-bit strings) as UTF-16.
std::wstring WideFromLatin1(const std::string& latin1);

}  // namespace platform::win32
