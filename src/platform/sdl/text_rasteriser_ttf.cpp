// Glyphs through SDL_ttf (FreeType underneath): each rendered blended, white,
// and its alpha handed to the core as coverage.
#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/text_rasteriser.h"

namespace platform::gfx {

namespace {
// The core's FontFace pointer is the TTF_Font itself, cast back and forth, never wrapped.
TTF_Font* Ttf(FontFace* face) { return reinterpret_cast<TTF_Font*>(face); }
}  // namespace

// True only once TTF_Init has run; nothing in this file calls it.
bool RasteriserReady() { return TTF_WasInit() != 0; }

FontFace* OpenFontFace(const std::string& path, int emPixels) {
    // Null when SDL_ttf cannot open the file at that size.
    return reinterpret_cast<FontFace*>(TTF_OpenFont(path.c_str(), emPixels));
}

// Kerning is turned off again after each resize so that text widths stay plain sums of advances.
bool ResizeFontFace(FontFace* face, int emPixels) {
    if (TTF_SetFontSize(Ttf(face), emPixels) != 0) return false;
    TTF_SetFontKerning(Ttf(face), 0);
    return true;
}

int FontFaceLineHeight(FontFace* face) {
    TTF_SetFontKerning(Ttf(face), 0);  // widths are sums of advances
    return TTF_FontHeight(Ttf(face));
}

// Fails only when the font gives no metrics for the code. A glyph that renders to nothing, or
// whose surface cannot be converted, still succeeds with zero size and empty coverage but keeps
// its minX and advance.
bool RasteriseGlyph(FontFace* face, int code, GlyphPicture& glyph) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(Ttf(face), Uint32(code), &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    glyph.minX = minx;
    glyph.advance = advance;
    glyph.width = glyph.height = 0;
    glyph.coverage.clear();
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(Ttf(face), Uint32(code), SDL_Color{255, 255, 255, 255});
    if (!rendered) return true;
    // In ARGB8888 the alpha sits in the top byte of each 32-bit pixel, hence the shift by 24. Rows
    // are stepped by pitch because a row may hold padding past its width.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return true;
    glyph.width = argb->w;
    glyph.height = argb->h;
    glyph.coverage.resize(size_t(argb->w) * size_t(argb->h));
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
        for (int col = 0; col < argb->w; ++col) glyph.coverage[size_t(row) * size_t(argb->w) + size_t(col)] = uint8_t(src[col] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

void CloseFontFace(FontFace* face) {
    if (face) TTF_CloseFont(Ttf(face));
}

}  // namespace platform::gfx
