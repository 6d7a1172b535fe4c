// The system's mouse pointer over the window.
#include <windows.h>

#include <cmath>

#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/win32/win32_display.h"

namespace platform {

namespace {
bool pointerHidden = false;
}  // namespace

namespace internal {

bool WindowPointer(int& wx, int& wy) {
    const HWND handle = win32::TheWindow().handle;
    POINT at;
    if (!handle || !GetCursorPos(&at) || !ScreenToClient(handle, &at)) return false;
    wx = at.x;
    wy = at.y;
    return true;
}

void WarpWindowPointer(float x, float y, int virtualWidth, int virtualHeight) {
    const HWND handle = win32::TheWindow().handle;
    RECT client;
    if (!handle || virtualWidth <= 0 || virtualHeight <= 0 || !GetClientRect(handle, &client)) return;
    POINT at{LONG(std::lround(x * float(client.right) / float(virtualWidth))),
             LONG(std::lround(y * float(client.bottom) / float(virtualHeight)))};
    if (ClientToScreen(handle, &at)) SetCursorPos(at.x, at.y);
}

}  // namespace internal

// Windows counts shows and hides; the pointer is hidden at most once.
void ShowPointer() {
    if (pointerHidden) ShowCursor(TRUE);
    pointerHidden = false;
}

void HidePointer() {
    if (!pointerHidden) ShowCursor(FALSE);
    pointerHidden = true;
}

}  // namespace platform
