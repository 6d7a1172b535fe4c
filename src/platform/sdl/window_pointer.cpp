// The system's mouse pointer over the SDL window.
#include <SDL.h>

#include <cmath>

#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/sdl/sdl_display.h"

namespace platform {

namespace internal {

// False when no window is open. Otherwise the position is in window pixels, not virtual units.
bool WindowPointer(int& wx, int& wy) {
    if (!gfx::Sdl().window) return false;
    SDL_GetMouseState(&wx, &wy);
    return true;
}

// Scales virtual units to the window's current size, rounding to the nearest pixel: x = 160 on a
// 320-wide virtual screen in a 640-wide window warps to 320.
void WarpWindowPointer(float x, float y, int virtualWidth, int virtualHeight) {
    SDL_Window* window = gfx::Sdl().window;
    if (!window) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_WarpMouseInWindow(window, int(std::lround(x * float(ww) / float(virtualWidth))),
                          int(std::lround(y * float(wh) / float(virtualHeight))));
}

}  // namespace internal

void ShowPointer() { SDL_ShowCursor(SDL_ENABLE); }
void HidePointer() { SDL_ShowCursor(SDL_DISABLE); }

}  // namespace platform
