// TrueType text through a glyph atlas: each font renders its Latin-1 glyphs
// once, white, onto one texture; an upright text is one tinted quad per
// character, a turned one a single quad of its whole picture
// (graphics_text_pictures.cpp).
#include <algorithm>
#include <cmath>

#include "platform/graphics_internal.h"
#include "platform/system.h"
#include "platform/text_rasteriser.h"

namespace platform {

namespace gfx {

namespace {

constexpr int kSmoothed = 4;

std::vector<std::unique_ptr<Font>>& Fonts() {
    static std::vector<std::unique_ptr<Font>> fonts(1);
    return fonts;
}

void Destroy(Font& font) {
    if (font.atlas) {
        ForgetTexture(font.atlas);
        DestroyTexture(font.atlas);
    }
    if (font.face) CloseFontFace(font.face);
    font.atlas = nullptr;
    font.face = nullptr;
}

// Latin-1 codes that are characters (the control codes draw nothing).
bool Printable(int code) { return (code >= 32 && code < 127) || code >= 160; }

// Renders every glyph, packs them on shelves and builds the atlas texture.
bool BuildAtlas(Font& font, bool smoothed) {
    std::array<GlyphPicture, 256> pictures{};
    long long area = 0;
    int widest = 1;
    for (int code = 0; code < 256; ++code) {
        if (!Printable(code)) continue;
        Glyph& g = font.glyphs[size_t(code)];
        GlyphPicture& picture = pictures[size_t(code)];
        if (!RasteriseGlyph(font.face, code, picture)) continue;
        g.present = true;
        g.advance = picture.advance;
        // A glyph reaching left of the pen is rendered shifted right by that much.
        g.offsetX = std::min(picture.minX, 0);
        if (picture.width <= 0 || picture.height <= 0) continue;
        g.width = picture.width;
        g.height = picture.height;
        area += (long long)(g.width + 1) * (g.height + 1);
        widest = std::max(widest, g.width + 2);
    }
    int atlasWidth = 64;
    while ((long long)atlasWidth * atlasWidth < area * 5 / 4 || atlasWidth < widest) atlasWidth *= 2;
    // Shelves, left to right, one-pixel transparent gutters.
    int x = 1, y = 1, shelf = 0;
    for (int code = 0; code < 256; ++code) {
        if (pictures[size_t(code)].coverage.empty()) continue;
        Glyph& g = font.glyphs[size_t(code)];
        if (x + g.width + 1 > atlasWidth) x = 1, y += shelf + 1, shelf = 0;
        g.atlasX = x;
        g.atlasY = y;
        x += g.width + 1;
        shelf = std::max(shelf, g.height);
    }
    int atlasHeight = y + shelf + 1;
    std::vector<uint32_t> pixels(size_t(atlasWidth) * size_t(atlasHeight), 0);
    font.atlasAlpha.assign(pixels.size(), 0);
    for (int code = 0; code < 256; ++code) {
        const GlyphPicture& picture = pictures[size_t(code)];
        if (picture.coverage.empty()) continue;
        const Glyph& g = font.glyphs[size_t(code)];
        for (int row = 0; row < picture.height; ++row) {
            const uint8_t* src = picture.coverage.data() + size_t(row) * size_t(picture.width);
            uint32_t* dst = pixels.data() + size_t(g.atlasY + row) * size_t(atlasWidth) + size_t(g.atlasX);
            for (int col = 0; col < picture.width; ++col) {
                uint32_t alpha = src[col];
                // Unsmoothed fonts get hard edges.
                if (!smoothed) alpha = alpha >= 128 ? 255 : 0;
                dst[col] = (alpha << 24) | 0x00FFFFFFu;
                font.atlasAlpha[size_t(g.atlasY + row) * size_t(atlasWidth) + size_t(g.atlasX + col)] = uint8_t(alpha);
            }
        }
    }
    font.atlasWidth = atlasWidth;
    font.atlasHeight = atlasHeight;
    font.smoothed = smoothed;
    font.atlas = MakeTexture(atlasWidth, atlasHeight, pixels.data(), smoothed);
    return font.atlas != nullptr;
}

}  // namespace

Font* FindFont(Handle font) {
    auto& fonts = Fonts();
    if (font <= 0 || size_t(font) >= fonts.size()) return nullptr;
    return fonts[size_t(font)].get();
}

void FreeAllFonts() {
    ForgetTextPictures(0);
    for (auto& font : Fonts()) {
        if (font) Destroy(*font);
        font.reset();
    }
}

}  // namespace gfx

Handle LoadFont(const std::string& path, int pixelSize, int style) {
    if (!DisplayIsOpen() || pixelSize <= 0 || pixelSize > 1000 || !gfx::RasteriserReady()) return 0;
    auto font = std::make_unique<gfx::Font>();
    font->face = gfx::OpenFontFace(ReadablePath(path), pixelSize);
    if (!font->face) return 0;
    // A font's size is the height of its lines in pixels, ascent and descent
    // together, not its em size: text then fits the rows the screens space
    // it on (score rows 17 units apart for the 16-pixel face, say).
    const int lineHeight = gfx::FontFaceLineHeight(font->face);
    if (lineHeight > pixelSize) {
        const int emSize = std::max(1, (2 * pixelSize * pixelSize + lineHeight) / (2 * lineHeight));
        if (!gfx::ResizeFontFace(font->face, emSize)) {
            gfx::Destroy(*font);
            return 0;
        }
    }
    // Widths are sums of advances, the same as the drawn pen moves (the
    // rasteriser keeps kerning off).
    font->height = gfx::FontFaceLineHeight(font->face);
    if (!gfx::BuildAtlas(*font, style == gfx::kSmoothed)) {
        gfx::Destroy(*font);
        return 0;
    }
    gfx::Fonts().push_back(std::move(font));
    return Handle(gfx::Fonts().size() - 1);
}

void DrawText(float x, float y, const std::string& text) {
    const gfx::DrawState& st = gfx::State();
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Text, st.font, 0, x, y, 0, 0, text);
    if (seams::discardDraws || gfx::dropDraws) return;
    const gfx::Font* font = gfx::FindFont(st.font);
    if (!font || !font->atlas) return;
    // Texts turn and scale about their top-left corner.
    const gfx::Transform t = gfx::CurrentTransform(x, y);
    const bool turned = t.b != 0 || t.c != 0;
    if (turned && !gfx::Earlier().turnedTextByGlyphs) {
        if (const gfx::TextPicture* picture = gfx::TextPictureOf(st.font, *font, text)) {
            gfx::DrawTurnedPicture(*picture, t);
            return;
        }
    }
    float iw = 1.0f / float(font->atlasWidth), ih = 1.0f / float(font->atlasHeight);
    int pen = 0;
    for (unsigned char c : text) {
        const gfx::Glyph& g = font->glyphs[c];
        if (!g.present) continue;
        if (g.width > 0 && g.height > 0) {
            float left = float(pen + g.offsetX), right = left + float(g.width), bottom = float(g.height);
            float u0 = float(g.atlasX) * iw, v0 = float(g.atlasY) * ih;
            float u1 = float(g.atlasX + g.width) * iw, v1 = float(g.atlasY + g.height) * ih;
            gfx::Quad q{{t.Apply(left, 0), t.Apply(right, 0), t.Apply(right, bottom), t.Apply(left, bottom)},
                        {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
            gfx::QueueQuad(font->atlas, st.blend, q);
        }
        pen += g.advance;
    }
}

int TextWidth(const std::string& text) {
    const gfx::Font* font = gfx::FindFont(gfx::State().font);
    if (!font) return 0;
    int width = 0;
    for (unsigned char c : text) width += font->glyphs[c].advance;
    return width;
}

int TextHeight(const std::string&) {
    const gfx::Font* font = gfx::FindFont(gfx::State().font);
    return font ? font->height : 0;
}

void FreeFont(Handle font) {
    gfx::Font* f = gfx::FindFont(font);
    if (!f) return;
    gfx::ForgetTextPictures(font);
    gfx::Destroy(*f);
    gfx::Fonts()[size_t(font)].reset();
}

}  // namespace platform
