#pragma once
// A TrueType file read with care before the rasteriser sees it. The
// rasteriser (stb_truetype) trusts every offset in a font; a damaged or
// hostile file could send it outside the file or round a glyph that includes
// itself. These checks vouch for every byte it will read for the glyphs we
// draw, and map characters to glyphs themselves, inside the file only.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::gfx {

// Where the tables the rasteriser reads sit in a checked file.
struct TrueTypeTables {
    uint32_t cmap = 0, cmapLength = 0;
    uint32_t head = 0, hhea = 0, maxp = 0;
    uint32_t hmtx = 0, hmtxLength = 0;
    uint32_t loca = 0, locaLength = 0;
    uint32_t glyf = 0, glyfLength = 0;
    uint32_t characterMap = 0, characterMapLength = 0;  // the Unicode subtable of cmap
    int glyphCount = 0;
    int longMetrics = 0;  // hhea's numberOfHMetrics
    bool longOffsets = false;
    int unitsPerEm = 0;
};

// Reads the table directory and checks the tables every glyph needs; false
// with a reason for a file that is not a plain TrueType font (collections and
// CFF outlines are turned down) or whose tables reach outside it.
bool ReadTrueTypeTables(const uint8_t* data, size_t size, TrueTypeTables& tables, std::string& why);

// The glyph for a Unicode character, 0 when the font has none.
int GlyphForCharacter(const uint8_t* data, const TrueTypeTables& tables, uint32_t character);

// Whether the glyph's outline, its parts and its metrics lie inside the file,
// with no part that includes itself and parts nested at most a few deep.
bool GlyphIsSound(const uint8_t* data, const TrueTypeTables& tables, int glyph);

}  // namespace platform::gfx
