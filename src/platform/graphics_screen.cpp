// The display's shared state and the virtual resolution, the same for every back-end.
#include "platform/graphics_internal.h"

namespace platform::gfx {

Display& Screen() {
    static Display display;
    return display;
}

int VirtualW() {
    const Display& s = Screen();
    if (s.requestedVirtualWidth > 0) return s.requestedVirtualWidth;
    return s.pixelWidth > 0 ? s.pixelWidth : 1;
}

int VirtualH() {
    const Display& s = Screen();
    if (s.requestedVirtualHeight > 0) return s.requestedVirtualHeight;
    return s.pixelHeight > 0 ? s.pixelHeight : 1;
}

}  // namespace platform::gfx
