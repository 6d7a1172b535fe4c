// The event pump: the window's messages into the polled input state. The
// framework's key codes are Windows' virtual-key codes, so keys pass as they
// are, bar the modifiers, which Windows reports without their side.
#include <windows.h>

#include "platform/input.h"
#include "platform/input_state.h"
#include "platform/win32/key_messages.h"
#include "platform/win32/win32_display.h"

namespace platform {

namespace win32 {
namespace {

// A typed character may come as two UTF-16 halves.
wchar_t pendingHighSurrogate = 0;

void QueueTypedUnit(wchar_t unit) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHighSurrogate = unit;
        return;
    }
    int code = unit;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (pendingHighSurrogate == 0) return;
        code = 0x10000 + ((pendingHighSurrogate - 0xD800) << 10) + (unit - 0xDC00);
    }
    pendingHighSurrogate = 0;
    // Control characters (Backspace, Enter, Escape, Tab) are keys, not text.
    if (code < 32 || code == 127) return;
    internal::QueueTypedChar(code);
}

}  // namespace

bool HandleInputMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const int vk = GameKeyCode(wParam, lParam);
            if (!IsRepeat(lParam) && vk != 0) internal::PressKey(vk);
            // Alt+F4 still closes the window through the system's own handling.
            return !(message == WM_SYSKEYDOWN && wParam == VK_F4);
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            const int vk = GameKeyCode(wParam, lParam);
            if (vk != 0) internal::ReleaseKey(vk);
            return true;
        }
        case WM_CHAR: QueueTypedUnit(wchar_t(wParam)); return true;
        case WM_SYSCHAR: return true;  // no beep for Alt with a letter
        case WM_LBUTTONDOWN: internal::PressMouseButton(1); return true;
        case WM_LBUTTONUP: internal::ReleaseMouseButton(1); return true;
        case WM_RBUTTONDOWN: internal::PressMouseButton(2); return true;
        case WM_RBUTTONUP: internal::ReleaseMouseButton(2); return true;
        case WM_MBUTTONDOWN: internal::PressMouseButton(3); return true;
        case WM_MBUTTONUP: internal::ReleaseMouseButton(3); return true;
        // Keys let go while another window has the focus never come back up.
        case WM_KILLFOCUS: internal::ReleaseAllKeys(); return false;
        default: return false;
    }
}

}  // namespace win32

void PumpEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            internal::SetCloseRequested(true);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace platform
