#pragma once
// Windows' key messages as the framework's key codes. Plain arithmetic on the
// message's words, so it is tested without a window.
#include <cstdint>

namespace platform::win32 {

// The key of a WM_KEYDOWN/UP (or SYS) message: its virtual-key code, with
// Shift, Ctrl and Alt told left from right (160..165); 0 for none.
int GameKeyCode(uintptr_t wParam, intptr_t lParam);
// The message repeats a key held down (bit 30: it was down already).
inline bool IsRepeat(intptr_t lParam) { return (uint32_t(lParam) >> 30) & 1u; }

}  // namespace platform::win32
