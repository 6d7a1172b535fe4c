// Glyphs through stb_truetype, the same on every system: each glyph's
// coverage in a picture one line tall, the baseline at the ascent, so the
// core's atlas stacks them without offsets. A font is checked whole before
// the rasteriser reads it (truetype_checks.h), and the file's bytes are
// shared by every size opened from it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/system.h"
#include "platform/text_rasteriser.h"
#include "platform/truetype_checks.h"

namespace platform::gfx {

namespace {

// A font file larger than any we ship, by far.
constexpr size_t kLargestFontFile = size_t{32} << 20;

struct FontFile {
    std::string bytes;
    TrueTypeTables tables;
    stbtt_fontinfo info{};
};

// Files stay open while a face uses them; the weak pointers let a closed
// font's file go.
std::map<std::string, std::weak_ptr<FontFile>>& OpenFiles() {
    static std::map<std::string, std::weak_ptr<FontFile>> files;
    return files;
}

std::shared_ptr<FontFile> OpenFile(const std::string& path) {
    if (auto known = OpenFiles()[path].lock()) return known;
    auto file = std::make_shared<FontFile>();
    if (ReadFileBytes(path, kLargestFontFile, file->bytes) != FileRead::Read) return nullptr;
    const auto* data = reinterpret_cast<const uint8_t*>(file->bytes.data());
    std::string why;
    if (!ReadTrueTypeTables(data, file->bytes.size(), file->tables, why)) return nullptr;
    if (!stbtt_InitFont(&file->info, data, 0)) return nullptr;
    OpenFiles()[path] = file;
    return file;
}

}  // namespace

struct FontFace {
    std::shared_ptr<FontFile> file;
    float scale = 0;
    int ascent = 0, descent = 0;  // pixels above and below the baseline
};

bool RasteriserReady() { return true; }

FontFace* OpenFontFace(const std::string& path, int emPixels) {
    auto file = OpenFile(path);
    if (!file) return nullptr;
    auto face = std::make_unique<FontFace>();
    face->file = std::move(file);
    if (!ResizeFontFace(face.get(), emPixels)) return nullptr;
    return face.release();
}

bool ResizeFontFace(FontFace* face, int emPixels) {
    if (!face || emPixels <= 0 || emPixels > 1000) return false;
    face->scale = float(emPixels) / float(face->file->tables.unitsPerEm);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->file->info, &ascent, &descent, &gap);
    face->ascent = int(std::ceil(float(ascent) * face->scale));
    face->descent = int(std::ceil(float(-descent) * face->scale));
    return face->ascent + face->descent > 0;
}

int FontFaceLineHeight(FontFace* face) { return face->ascent + face->descent; }

bool RasteriseGlyph(FontFace* face, int code, GlyphPicture& glyph) {
    const FontFile& file = *face->file;
    const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
    const int index = GlyphForCharacter(data, file.tables, uint32_t(code));
    if (index == 0 || !GlyphIsSound(data, file.tables, index)) return false;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&file.info, index, &advance, &bearing);
    glyph.advance = int(std::lround(float(advance) * face->scale));
    glyph.width = glyph.height = glyph.minX = 0;
    glyph.coverage.clear();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&file.info, index, face->scale, face->scale, &x0, &y0, &x1, &y1);
    glyph.minX = x0;
    const int inkWidth = x1 - x0, inkHeight = y1 - y0;
    // A damaged font may claim a glyph far larger than its size; draw none then.
    const int lineHeight = FontFaceLineHeight(face);
    if (inkWidth <= 0 || inkHeight <= 0 || inkWidth > 4 * lineHeight + 64 || inkHeight > 4 * lineHeight + 64)
        return true;
    std::vector<uint8_t> ink(size_t(inkWidth) * size_t(inkHeight));
    stbtt_MakeGlyphBitmap(&file.info, ink.data(), inkWidth, inkHeight, inkWidth, face->scale, face->scale, index);
    // Into a picture one line tall, starting at the pen or at the ink's left
    // edge where that reaches left of the pen; ink beyond the line is cut.
    const int left = std::min(x0, 0);
    glyph.width = x1 - left;
    glyph.height = lineHeight;
    glyph.coverage.assign(size_t(glyph.width) * size_t(glyph.height), 0);
    for (int row = 0; row < inkHeight; ++row) {
        const int y = face->ascent + y0 + row;
        if (y < 0 || y >= lineHeight) continue;
        std::copy_n(ink.begin() + row * inkWidth, inkWidth,
                    glyph.coverage.begin() + y * glyph.width + (x0 - left));
    }
    return true;
}

void CloseFontFace(FontFace* face) { delete face; }

}  // namespace platform::gfx
