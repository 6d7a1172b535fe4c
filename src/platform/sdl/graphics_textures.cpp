// Textures and the window's pixels for the drawing core, through SDL's renderer.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_display.h"

namespace platform::gfx {

// Returns null when there is no renderer or SDL cannot create the texture. When argb is null, the
// pixels are left as SDL creates them. The core is told of the new texture through TextureChanged
// before the scale and blend modes are set.
Texture* MakeTexture(int width, int height, const uint32_t* argb, bool filtered) {
    SDL_Renderer* renderer = Sdl().renderer;
    if (!renderer) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    // The pitch of width * 4 means argb rows are packed without padding. For example, a width of
    // 64 gives 256 bytes per row.
    if (argb) SDL_UpdateTexture(texture, nullptr, argb, width * 4);
    TextureChanged(CoreTexture(texture));
    SDL_SetTextureScaleMode(texture, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return CoreTexture(texture);
}

// Writes one sub-rectangle. argb must hold width * height packed pixels, with rows width * 4 bytes
// apart.
void UpdateTexture(Texture* texture, int x, int y, int width, int height, const uint32_t* argb) {
    const SDL_Rect rect{x, y, width, height};
    SDL_UpdateTexture(SdlTexture(texture), &rect, argb, width * 4);
}

void DestroyTexture(Texture* texture) { SDL_DestroyTexture(SdlTexture(texture)); }

// Returns 0 when the limit cannot be read. A height of 0 counts as equal to the width, so 8192 by
// 4096 gives 4096 and 16384 by 0 gives 16384.
int MaxTextureSide() {
    SDL_RendererInfo info;
    if (!Sdl().renderer || SDL_GetRendererInfo(Sdl().renderer, &info) != 0 || info.max_texture_width <= 0) return 0;
    return std::min(info.max_texture_width, info.max_texture_height > 0 ? info.max_texture_height : info.max_texture_width);
}

bool ReadDisplayPixels(int x, int y, int width, int height, uint32_t* argb) {
    SDL_Renderer* renderer = Sdl().renderer;
    if (!renderer || width <= 0 || height <= 0) return false;
    // Flushes the batched draws first, so the pixels read include what the core has queued so far.
    FlushBatch();
    SDL_Rect rect{x, y, width, height};
    return SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, argb, width * 4) == 0;
}

// Every read here is made at once: none is left on its way.
bool StartDisplayRead() { return false; }
// Leaves the vector and both ints untouched.
DisplayRead FinishDisplayRead(std::vector<uint32_t>&, int&, int&) { return DisplayRead::Lost; }
void DropDisplayRead() {}

namespace {

// The surface SDL's software renderer draws on, when it is a plain 32-bit
// XRGB one we can write to; null otherwise.
SDL_Surface* TargetSurface() {
    const SdlDisplay& s = Sdl();
    // While a render target texture is set, drawing does not reach the window surface, so no
    // surface is offered.
    if (!s.window || !s.renderer || SDL_GetRenderTarget(s.renderer)) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(s.window);
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00FF0000u ||
        surface->format->Gmask != 0x0000FF00u || surface->format->Bmask != 0x000000FFu) {
        return nullptr;
    }
    return surface;
}

// Holds the surface BorrowFillTarget handed out, so ReturnFillTarget knows what to unlock.
SDL_Surface*& Lent() {
    static SDL_Surface* lent = nullptr;
    return lent;
}

}  // namespace

bool HasFillTarget() { return TargetSurface() != nullptr; }

// Must be paired with ReturnFillTarget. When it returns false, target is left unchanged and
// nothing is locked.
bool BorrowFillTarget(FillTarget& target) {
    SDL_Surface* surface = TargetSurface();
    if (!surface) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    Lent() = surface;
    target.pixels = surface->pixels;
    target.pitch = surface->pitch;
    target.clipX = surface->clip_rect.x;
    target.clipY = surface->clip_rect.y;
    target.clipWidth = surface->clip_rect.w;
    target.clipHeight = surface->clip_rect.h;
    return true;
}

void ReturnFillTarget() {
    // With nothing lent, this only clears the pointer.
    if (Lent() && SDL_MUSTLOCK(Lent())) SDL_UnlockSurface(Lent());
    Lent() = nullptr;
}

}  // namespace platform::gfx
