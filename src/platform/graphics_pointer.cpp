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
    int wx = 0, wy = 0;
    if (PointerState().scripted || !internal::WindowPointer(wx, wy)) {
        x = PointerState().x;
        y = PointerState().y;
        return;
    }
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
    if (PointerState().scripted) return;
    internal::WarpWindowPointer(x, y, gfx::VirtualW(), gfx::VirtualH());
}

}  // namespace platform
