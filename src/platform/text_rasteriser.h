#pragma once
// A font's glyphs as coverage (text_rasteriser_stb.cpp). Layout, the atlas,
// kerning rules and line heights are graphics_text.cpp's. Nothing outside
// src/platform/ includes this.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gfx {

struct FontFace;  // the rasteriser's open font; only the back-end looks inside

// A glyph's picture and metrics, in pixels: coverage is width x height bytes,
// 0 transparent .. 255 fully inked, rows from the top.
struct GlyphPicture {
    int minX = 0;      // left edge of the ink relative to the pen
    int advance = 0;   // how far the pen moves
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// False when the rasteriser could not start: no font opens then.
bool RasteriserReady();
// Opens a TrueType file at an em size in pixels, kerning off; null on failure.
FontFace* OpenFontFace(const std::string& path, int emPixels);
bool ResizeFontFace(FontFace* face, int emPixels);
// Ascent plus descent, in pixels.
int FontFaceLineHeight(FontFace* face);
// False when the font has no glyph for the Latin-1 code; a glyph with no ink
// still gives its metrics (width and height may be 0).
bool RasteriseGlyph(FontFace* face, int code, GlyphPicture& glyph);
void CloseFontFace(FontFace* face);

}  // namespace platform::gfx
