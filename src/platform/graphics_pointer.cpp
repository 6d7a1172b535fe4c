// The pointer in virtual units, or a scripted position that stands in for it.
#include <cmath>

#include "platform/graphics_internal.h"
#include "platform/internal.h"
#include "platform/seams.h"

namespace platform {

namespace {

struct Pointer {
    bool scripted = false;
    float x = 0, y = 0;  // the scripted position, virtual units
};

Pointer& PointerState() {
    static Pointer pointer;
    return pointer;
}

void Read(float& x, float& y) {
    if (PointerState().scripted || !gfx::Screen().window) {
        x = PointerState().x;
        y = PointerState().y;
        return;
    }
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    internal::WindowToVirtual(wx, wy, x, y);
}

}  // namespace

namespace internal {
bool PointerScripted() { return PointerState().scripted; }

void ResetPointerScript() { PointerState() = {}; }
}  // namespace internal

void seams::ScriptPointer(float x, float y) {
    PointerState().scripted = true;
    PointerState().x = x;
    PointerState().y = y;
}

float PointerX() {
    float x, y;
    Read(x, y);
    return x;
}

float PointerY() {
    float x, y;
    Read(x, y);
    return y;
}

void MovePointer(float x, float y) {
    PointerState().x = x;
    PointerState().y = y;
    SDL_Window* window = gfx::Screen().window;
    if (!window || PointerState().scripted) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_WarpMouseInWindow(window, int(std::lround(x * float(ww) / float(gfx::VirtualW()))),
                          int(std::lround(y * float(wh) / float(gfx::VirtualH()))));
}

void ShowPointer() { SDL_ShowCursor(SDL_ENABLE); }
void HidePointer() { SDL_ShowCursor(SDL_DISABLE); }

}  // namespace platform
