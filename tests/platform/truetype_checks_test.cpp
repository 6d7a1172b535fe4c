// Fonts checked before the rasteriser reads them: our own fonts pass whole;
// damaged ones are turned down, or the damaged glyph is, never read past.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/truetype_checks.h"

namespace {

using namespace platform::gfx;

// Reads the whole file from the data folder's Common directory. A file that cannot be opened
// yields an empty string, which each caller rejects with ASSERT_FALSE(font.empty()) before reading
// tables.
std::string ReadFont(const std::string& name) {
    std::ifstream in(std::string(HERON_DATA_DIR) + "/Common/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Views the string's bytes as unsigned, so the checks see values 0 to 255 and not signed chars.
const uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

// Writes the low 16 bits of value big-endian, the byte order TrueType tables use, so 0x1234
// becomes 0x12 then 0x34; any higher bits are dropped.
void Put16(std::string& bytes, size_t at, uint32_t value) {
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

TEST(TrueTypeChecks, OurFontsPassWithEveryLatinLetter) {
    for (const char* name : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf", "Acknowledge TT BRK.ttf"}) {
        const std::string font = ReadFont(name);
        ASSERT_FALSE(font.empty()) << name;
        TrueTypeTables tables;
        std::string why;
        ASSERT_TRUE(ReadTrueTypeTables(Data(font), font.size(), tables, why)) << name << ": " << why;
        // Each of these code points must map to a nonzero glyph whose outline passes the checks;
        // glyph 0 is where unmapped characters go.
        for (uint32_t code : {uint32_t('A'), uint32_t('z'), uint32_t('0'), 0xE9u}) {
            const int glyph = GlyphForCharacter(Data(font), tables, code);
            EXPECT_GT(glyph, 0) << name << " " << code;
            EXPECT_TRUE(GlyphIsSound(Data(font), tables, glyph)) << name << " " << code;
        }
        // 0x10FFFF, the last Unicode code point, is mapped by none of these fonts and must give
        // glyph 0.
        EXPECT_EQ(GlyphForCharacter(Data(font), tables, 0x10FFFF), 0) << name;
    }
}

TEST(TrueTypeChecks, DamagedFilesAreTurnedDown) {
    const std::string font = ReadFont("SVBasicManual.ttf");
    std::string collection = font;
    // Putting the collection tag "ttcf" over the first four bytes turns the header into a font
    // collection's.
    collection.replace(0, 4, "ttcf");
    // Forty bytes hold the 12-byte header, one 16-byte table record and only 12 bytes of the next
    // record.
    std::string directoryCut = font.substr(0, 40);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "hello, this is not a font at all"},
        {"a font collection", collection},
        {"cut inside its table list", directoryCut},
        {"cut in half", font.substr(0, font.size() / 2)},
        {"its last hundred bytes cut", font.substr(0, font.size() - 100)},
    };
    for (const Case& c : cases) {
        TrueTypeTables tables;
        std::string why;
        EXPECT_FALSE(ReadTrueTypeTables(Data(c.bytes), c.bytes.size(), tables, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

// The glyph's outline bytes, located as the checks do.
size_t OutlineAt(const std::string& font, const TrueTypeTables& t, int glyph) {
    const auto* loca = Data(font) + t.loca;
    const size_t entry = t.longOffsets ? 4 : 2;
    const auto* at = loca + size_t(glyph) * entry;
    // Long entries are 32-bit byte offsets. Short entries hold half the offset, so 0x0123 points
    // at byte 0x0246 of the glyf table.
    const uint32_t offset = t.longOffsets ? (uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3])
                                          : (uint32_t(at[0]) << 8 | at[1]) * 2;
    return t.glyf + offset;
}

TEST(TrueTypeChecks, DamagedGlyphsAreTurnedDown) {
    const std::string font = ReadFont("SVBasicManual.ttf");
    TrueTypeTables t;
    std::string why;
    ASSERT_TRUE(ReadTrueTypeTables(Data(font), font.size(), t, why)) << why;
    const int letter = GlyphForCharacter(Data(font), t, 'A');
    const int accented = GlyphForCharacter(Data(font), t, 0xE9);
    const size_t letterAt = OutlineAt(font, t, letter), accentedAt = OutlineAt(font, t, accented);
    // A simple outline starts with a positive int16 contour count. A composite starts with -1, so
    // its first byte is 0xFF, as the next line asserts.
    ASSERT_GT(int16_t(uint16_t(uint8_t(font[letterAt]) << 8 | uint8_t(font[letterAt + 1]))), 0) << "a simple outline";
    ASSERT_EQ(uint8_t(font[accentedAt]), 0xFF) << "an outline made of parts";

    std::string selfIncluding = font;  // its first part is the glyph itself
    // After the 10-byte outline header and the first part's 2 flag bytes, offset 12 holds that
    // part's glyph index.
    Put16(selfIncluding, accentedAt + 12, uint32_t(accented));
    std::string missingPart = font;  // a part beyond the last glyph
    // glyphCount is one past the last valid glyph index.
    Put16(missingPart, accentedAt + 12, uint32_t(t.glyphCount));
    std::string tooManyPoints = font;  // more points than the outline has bytes for
    const int contours = int(uint8_t(font[letterAt]) << 8 | uint8_t(font[letterAt + 1]));
    // Contour end points start at offset 10, one big-endian 16-bit entry per contour. Setting the
    // last one to 0xFFF0 claims 65521 points.
    Put16(tooManyPoints, letterAt + 10 + 2 * size_t(contours - 1), 0xFFF0);
    ASSERT_GE(contours, 2);
    const size_t lastEndAt = letterAt + 10 + 2 * size_t(contours - 1);
    const uint32_t lastEnd = uint32_t(uint8_t(font[lastEndAt]) << 8 | uint8_t(font[lastEndAt + 1]));
    std::string endsOutOfOrder = font;  // the first contour ends where the last does
    // With at least two contours, the first end now equals the last, so the ends no longer
    // strictly increase.
    Put16(endsOutOfOrder, letterAt + 10, lastEnd);
    std::string lastContourOnePoint = font;  // the rasteriser would read past its points
    // Setting the second-last contour's end to lastEnd - 1 leaves the last contour with the single
    // point lastEnd.
    Put16(lastContourOnePoint, lastEndAt - 2, lastEnd - 1);
    std::string outlinePastTable = font;  // the next glyph's start far beyond the table
    if (t.longOffsets) {
        // Put16 writes only the upper half of glyph letter + 1's 32-bit entry, so the offset
        // becomes at least 0x7FFF0000. In the short form, 0xFFFF stands for byte 0x1FFFE.
        Put16(outlinePastTable, t.loca + 4 * size_t(letter + 1), 0x7FFF);
    } else {
        Put16(outlinePastTable, t.loca + 2 * size_t(letter + 1), 0xFFFF);
    }
    struct Case {
        const char* name;
        const std::string& bytes;
        int glyph;
    };
    const Case cases[] = {
        {"a part that includes itself", selfIncluding, accented},
        {"a part that does not exist", missingPart, accented},
        {"more points than bytes", tooManyPoints, letter},
        {"contour ends out of order", endsOutOfOrder, letter},
        {"a last contour of one point", lastContourOnePoint, letter},
        {"an outline past its table", outlinePastTable, letter},
        {"a glyph beyond the last", font, t.glyphCount},
    };
    // Each damaged copy is checked with the tables read from the unchanged font; none of the edits
    // touch the table directory.
    for (const Case& c : cases) EXPECT_FALSE(GlyphIsSound(Data(c.bytes), t, c.glyph)) << c.name;
}

}  // namespace
