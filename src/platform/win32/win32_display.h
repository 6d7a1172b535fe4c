#pragma once
// The Windows back-end's half of the open display: the window, the picture it
// shows (drawn on the processor, see soft_quads.h) and the casts between the
// core's opaque texture pointers and ours. Only files in src/platform/win32/
// include this.
#include <windows.h>
// windows.h names a GDI call DrawState; the core has a type of that name.
#undef DrawState

#include <cstdint>
#include <vector>

#include "platform/graphics_internal.h"
#include "platform/win32/soft_quads.h"

namespace platform::win32 {

struct Window {
    HWND handle = nullptr;
    bool fullscreen = false;
    // The back buffer: what the next present shows, display pixels, XRGB.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    SoftTarget Target() { return SoftTarget{pixels.data(), width, height}; }
};
Window& TheWindow();

// The window procedure's input half (input_events.cpp): true when it handled the message.
bool HandleInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

inline SoftTexture* Soft(gfx::Texture* texture) { return reinterpret_cast<SoftTexture*>(texture); }
inline gfx::Texture* Core(SoftTexture* texture) { return reinterpret_cast<gfx::Texture*>(texture); }

}  // namespace platform::win32
