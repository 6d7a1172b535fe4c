#pragma once
// The SDL back-end's half of the open display: the window, the renderer and
// the OpenGL hooks the core never sees, and the casts between the core's
// opaque texture pointers and SDL's. Only files in src/platform/sdl/ include this.
#include <SDL.h>

#include <cstdint>

#include "platform/graphics_internal.h"

namespace platform::gfx {

struct SdlDisplay {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // glFlush of an OpenGL renderer's context, for SubmitDraws; null otherwise.
    void (*glFlush)() = nullptr;
    // An OpenGL renderer's fences (null without them): Present lets the
    // driver run at most one frame behind the program (see BoundFramesInFlight).
    void* (*glFenceSync)(unsigned condition, unsigned flags) = nullptr;
    unsigned (*glClientWaitSync)(void* sync, unsigned flags, uint64_t timeoutNs) = nullptr;
    void (*glDeleteSync)(void* sync) = nullptr;
    void* lastFrameFence = nullptr;  // put after the last frame shown
};
SdlDisplay& Sdl();

// The core's Texture is an SDL_Texture; it only ever holds the pointer.
inline SDL_Texture* SdlTexture(Texture* texture) { return reinterpret_cast<SDL_Texture*>(texture); }
inline Texture* CoreTexture(SDL_Texture* texture) { return reinterpret_cast<Texture*>(texture); }
inline SDL_FPoint SdlPoint(Point p) { return SDL_FPoint{p.x, p.y}; }

}  // namespace platform::gfx
