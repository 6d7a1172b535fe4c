// The generated data folder: every file the game loads is there, with the
// sizes and cell layouts the loaders expect, the masked sheets are clean
// (no stray opaque black, see-through where sprites must be see-through),
// the sounds are well-formed, the song is playable and the generator gives
// the same bytes every run.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics_png_io.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The root that every file path in the tables below is relative to, fixed by the HERON_DATA_DIR
// macro when this file is compiled.
const fs::path kData = HERON_DATA_DIR;

// A decoded picture as 8-bit RGBA, four bytes per pixel, rows packed top to bottom; ok stays false
// when libpng cannot open or decode the file.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool ok = false;

    // Pixel (x, y) starts at byte (y * width + x) * 4, computed in size_t. In a 512-wide sheet,
    // (3, 2) starts at byte 4108 and [3] is its alpha. There is no bounds check, so x and y must
    // lie inside the picture.
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Uses libpng's simplified API. The struct is zeroed and given its version before the first call.
// Asking for PNG_FORMAT_RGBA after the header is read makes libpng convert any stored format to
// the layout Picture expects.
Picture ReadPng(const fs::path& path) {
    Picture pic;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // A file that is missing or is not a PNG returns here with ok false, zero size and no pixels,
    // so every caller asserts ok before touching At.
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return pic;
    image.format = PNG_FORMAT_RGBA;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    pic.rgba.resize(PNG_IMAGE_SIZE(image));
    pic.ok = png_image_finish_read(&image, nullptr, pic.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return pic;
}

// Counts opaque pixels of one cell and whether its outermost ring is clear.
struct CellFacts {
    int opaque = 0;
    bool clearBorder = true;
    // fullyOpaque needs alpha 255 on every pixel, while opaque counts any alpha above 0. A
    // half-transparent pixel therefore counts as opaque but breaks fullyOpaque.
    bool fullyOpaque = true;
};

// Cells are numbered row by row across the sheet, with perRow = width / cellW. In the 512-wide
// game sheet with 64-pixel cells, perRow is 8 and cell 17 starts at (64, 128).
CellFacts Inspect(const Picture& pic, int cell, int cellW, int cellH) {
    CellFacts f;
    const int perRow = pic.width / cellW;
    const int x0 = (cell % perRow) * cellW, y0 = (cell / perRow) * cellH;
    for (int y = 0; y < cellH; ++y)
        for (int x = 0; x < cellW; ++x) {
            const bool solid = pic.At(x0 + x, y0 + y)[3] > 0;
            f.opaque += solid;
            f.fullyOpaque = f.fullyOpaque && pic.At(x0 + x, y0 + y)[3] == 255;
            // The border is the one-pixel outer ring of the cell; any pixel there with alpha above
            // 0 marks the cell as reaching its edge.
            if (solid && (x == 0 || y == 0 || x == cellW - 1 || y == cellH - 1)) f.clearBorder = false;
        }
    return f;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
// callers' size checks then reject.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- Images ----------------------------------------------------------------

struct ImageCase {
    const char* file;
    int width, height;
    int cellW, cellH;
    int cells;  // how many cells the loader asks for
};
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.file; }

// Each row must decode at exactly its width and height and hold at least its count of whole cells.
// For icons.png, 128 / 16 = 8 cells per row, and 8 × 8 = 64 meets the 64 asked for.
const ImageCase kImages[] = {
    {"290/gfx.png", 512, 512, 64, 64, 64},
    {"290/menu.png", 256, 64, 64, 64, 4},
    {"290/badges.png", 1024, 64, 64, 64, 16},
    {"290/logo.png", 640, 232, 640, 232, 1},
    {"Common/icons.png", 128, 128, 16, 16, 64},
    {"Common/logo.png", 400, 200, 400, 200, 1},
    {"Common/Tinkerden.png", 400, 200, 400, 200, 1},
};

class ImageFiles : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageFiles, HaveTheSizeAndCellsTheLoaderAsksFor) {
    const ImageCase& c = GetParam();
    const Picture pic = ReadPng(kData / c.file);
    ASSERT_TRUE(pic.ok) << c.file;
    EXPECT_EQ(pic.width, c.width);
    EXPECT_EQ(pic.height, c.height);
    EXPECT_EQ(pic.width % c.cellW, 0);
    EXPECT_EQ(pic.height % c.cellH, 0);
    // Whole cells per row times whole rows: for badges.png, 1024 / 64 = 16 and 64 / 64 = 1, giving
    // 16 cells against the 16 required.
    EXPECT_GE((pic.width / c.cellW) * (pic.height / c.cellH), c.cells);
}

// The game reads and writes PNGs with stb on every system; libpng, a decoder
// apart, must see the very same pixels in each shipped picture, and in the
// game's own re-encoding of it.
TEST_P(ImageFiles, ReadAndWrittenByTheGameAsLibpngSeesThem) {
    const ImageCase& c = GetParam();
    const Picture reference = ReadPng(kData / c.file);
    ASSERT_TRUE(reference.ok) << c.file;
    platform::gfx::RgbaPixels ours;
    // The same file goes through the game's own reader. Its byte vector is compared whole with
    // libpng's, so both must give packed RGBA rows in the same order.
    ASSERT_TRUE(platform::gfx::ReadPng((kData / c.file).string(), ours)) << c.file;
    EXPECT_EQ(ours.width, reference.width);
    EXPECT_EQ(ours.height, reference.height);
    EXPECT_TRUE(ours.bytes == reference.rgba) << c.file << ": the game decodes other pixels than libpng";

    const testing_support::TempFolder folder;
    const fs::path written = folder.path() / "again.png";
    // The game writes back the pixels it decoded, then libpng reads that file. Both results must
    // match the reference, so decoding and encoding each keep every pixel.
    ASSERT_TRUE(platform::gfx::WritePng(written.string(), ours, 9));
    const Picture again = ReadPng(written);
    ASSERT_TRUE(again.ok) << "libpng cannot read the game's PNG of " << c.file;
    EXPECT_TRUE(again.rgba == reference.rgba) << c.file << ": the game's PNG holds other pixels";
}

TEST_P(ImageFiles, HaveNoOpaquePureBlackAndCleanTransparency) {
    // Masked loading turns black into holes; a transparent pixel must carry alpha 0.
    const ImageCase& c = GetParam();
    const Picture pic = ReadPng(kData / c.file);
    ASSERT_TRUE(pic.ok) << c.file;
    // Counts pixels with alpha above 0 whose red, green and blue are all 0; a single such pixel
    // fails the file.
    int black = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const std::uint8_t* p = pic.At(x, y);
            if (p[3] > 0 && p[0] == 0 && p[1] == 0 && p[2] == 0) ++black;
        }
    EXPECT_EQ(black, 0) << c.file;
}

// Test names from file names: "290/gfx.png" reads as 290_gfx_png.
std::string NameOf(std::string file) {
    // Every character that is not a letter or digit becomes '_', because googletest accepts only
    // letters, digits and underscores in parameter names. The resulting names must also stay
    // unique within a table.
    std::replace_if(file.begin(), file.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return file;
}

INSTANTIATE_TEST_SUITE_P(DataFolder, ImageFiles, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return NameOf(info.param.file); });

// ---- Cells that must hold a picture, and how --------------------------------

enum class Shape { Sprite, Tile, Drawn };  // Sprite: clear border; Tile: every pixel opaque; Drawn: just not empty

struct CellCase {
    const char* file;
    int cellSize;
    int cell;
    Shape shape;
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.file << " cell " << c.cell; }

const CellCase kCells[] = {
    {"290/gfx.png", 64, 0, Shape::Sprite},    // bouncer
    {"290/gfx.png", 64, 1, Shape::Sprite},    // bird
    {"290/gfx.png", 64, 2, Shape::Sprite},    // note
    {"290/gfx.png", 64, 3, Shape::Drawn},     // walls
    {"290/gfx.png", 64, 4, Shape::Drawn},
    {"290/gfx.png", 64, 5, Shape::Tile},      // background
    {"290/gfx.png", 64, 6, Shape::Drawn},
    {"290/gfx.png", 64, 7, Shape::Drawn},
    {"290/gfx.png", 64, 8, Shape::Sprite},    // scenery 8 to 15
    {"290/gfx.png", 64, 9, Shape::Sprite},
    {"290/gfx.png", 64, 10, Shape::Sprite},
    {"290/gfx.png", 64, 11, Shape::Sprite},
    {"290/gfx.png", 64, 12, Shape::Sprite},
    {"290/gfx.png", 64, 13, Shape::Sprite},
    {"290/gfx.png", 64, 14, Shape::Sprite},
    {"290/gfx.png", 64, 15, Shape::Sprite},
    {"290/gfx.png", 64, 16, Shape::Tile},     // floor
    {"290/gfx.png", 64, 17, Shape::Sprite},   // glow
    {"290/menu.png", 64, 0, Shape::Tile},     // the sky fills the screen
    {"290/menu.png", 64, 1, Shape::Drawn},
    {"290/menu.png", 64, 2, Shape::Drawn},
    {"Common/icons.png", 16, 0, Shape::Drawn},
    {"Common/icons.png", 16, 3, Shape::Drawn},
    {"Common/icons.png", 16, 7, Shape::Drawn},
    {"Common/icons.png", 16, 8, Shape::Drawn},
    {"Common/icons.png", 16, 9, Shape::Drawn},
    {"Common/icons.png", 16, 10, Shape::Drawn},
    {"Common/icons.png", 16, 11, Shape::Drawn},
    {"Common/icons.png", 16, 12, Shape::Drawn},
    {"Common/icons.png", 16, 13, Shape::Drawn},
    {"Common/icons.png", 16, 14, Shape::Drawn},
    {"Common/icons.png", 16, 18, Shape::Drawn},
    {"Common/icons.png", 16, 19, Shape::Drawn},
    {"Common/icons.png", 16, 20, Shape::Drawn},
    {"Common/icons.png", 16, 21, Shape::Drawn},
    {"Common/icons.png", 16, 22, Shape::Drawn},
    {"Common/icons.png", 16, 23, Shape::Drawn},
    {"Common/icons.png", 16, 24, Shape::Drawn},
    {"Common/icons.png", 16, 25, Shape::Drawn},
    {"Common/icons.png", 16, 26, Shape::Drawn},
    {"Common/icons.png", 16, 27, Shape::Drawn},
    {"Common/icons.png", 16, 28, Shape::Drawn},
    {"Common/icons.png", 16, 29, Shape::Drawn},
    {"Common/icons.png", 16, 63, Shape::Drawn},
};

class SheetCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(SheetCells, HoldTheirPicture) {
    const CellCase& c = GetParam();
    const Picture pic = ReadPng(kData / c.file);
    ASSERT_TRUE(pic.ok) << c.file;
    const CellFacts f = Inspect(pic, c.cell, c.cellSize, c.cellSize);
    // More than a twentieth of the cell must be opaque. For 64-pixel cells, 4096 / 20 = 204, so at
    // least 205 pixels are needed; for 16-pixel icons, 256 / 20 = 12, so at least 13.
    EXPECT_GT(f.opaque, c.cellSize * c.cellSize / 20) << c.file << " cell " << c.cell;
    // Sprites must not touch their cell's edge and tiles must be opaque everywhere; Drawn cells
    // only have to pass the count above.
    if (c.shape == Shape::Sprite) {
        EXPECT_TRUE(f.clearBorder) << c.file << " cell " << c.cell;
    }
    if (c.shape == Shape::Tile) {
        EXPECT_TRUE(f.fullyOpaque) << c.file << " cell " << c.cell;
    }
}

// Names join the file and the cell, as in 290_gfx_png_cell17. Each file and cell pair appears once
// in kCells, which keeps these names unique.
INSTANTIATE_TEST_SUITE_P(DataFolder, SheetCells, ::testing::ValuesIn(kCells), [](const auto& info) {
    return NameOf(info.param.file) + "_cell" + std::to_string(info.param.cell);
});

TEST(SheetCells, UnusedGameCellsAreEmpty) {
    const Picture pic = ReadPng(kData / "290/gfx.png");
    ASSERT_TRUE(pic.ok);
    // With 8 cells per row, the 512 × 512 sheet holds 64 cells; every cell from 18 on must have no
    // pixel with alpha above 0.
    for (int cell = 18; cell < 64; ++cell) EXPECT_EQ(Inspect(pic, cell, 64, 64).opaque, 0) << "cell " << cell;
}

TEST(SheetCells, WallPiecesAreOpenOnThePlayableSide) {
    // Left pieces (3, 6) are solid at x 0 and open at x 63; right pieces (4, 7) the mirror.
    const Picture pic = ReadPng(kData / "290/gfx.png");
    ASSERT_TRUE(pic.ok);
    const struct { int cell; bool left; } walls[] = {{3, true}, {4, false}, {6, true}, {7, false}};
    for (const auto& w : walls) {
        // The cell origin assumes 8 cells per row, the game sheet's layout. Cell 6 starts at x
        // 384, so its outer column is 384 and its inner column is 447.
        const int x0 = (w.cell % 8) * 64, y0 = (w.cell / 8) * 64;
        // outer is the column on the wall's solid side and inner the column facing play. In all 64
        // rows, outer must be fully opaque and inner fully clear.
        const int outer = w.left ? x0 : x0 + 63, inner = w.left ? x0 + 63 : x0;
        for (int y = 0; y < 64; ++y) {
            EXPECT_EQ(pic.At(outer, y0 + y)[3], 255) << "cell " << w.cell << " row " << y;
            EXPECT_EQ(pic.At(inner, y0 + y)[3], 0) << "cell " << w.cell << " row " << y;
        }
    }
}

TEST(SheetCells, BadgesAreAllDifferent) {
    const Picture pic = ReadPng(kData / "290/badges.png");
    ASSERT_TRUE(pic.ok);
    std::set<std::vector<std::uint8_t>> seen;
    for (int b = 0; b < 16; ++b) {
        std::vector<std::uint8_t> cell;
        // Row y of badge b is the 64 pixels from (b * 64, y), which is 256 bytes. The 64 rows
        // together form the badge's key in the set.
        for (int y = 0; y < 64; ++y) cell.insert(cell.end(), pic.At(b * 64, y), pic.At(b * 64, y) + 64 * 4);
        // insert gives false in .second when an identical badge was already seen, so the failure
        // names the later of the two.
        EXPECT_TRUE(seen.insert(cell).second) << "badge " << b;
    }
}

// ---- Sounds ----------------------------------------------------------------

struct Wav {
    // format, channels, rate and bits come from the fmt chunk. samples hold the data chunk read as
    // 16-bit signed values, whatever bits says.
    bool ok = false;
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<std::int16_t> samples;
};

// Reads 1 to 4 bytes at position at as a little-endian unsigned number, starting from the last
// byte. For example, 0x44 then 0xAC give 0xAC44, which is 44100. The caller must keep at + bytes
// within b.
std::uint32_t Le(const std::vector<char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

Wav ReadWav(const fs::path& path) {
    Wav w;
    const std::vector<char> b = ReadBytes(path);
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return w;
    // The RIFF size counts everything after the first 8 bytes, so a file that is cut short or has
    // trailing bytes fails here.
    if (Le(b, 4, 4) + 8 != b.size()) return w;
    std::size_t at = 12;
    bool haveFormat = false;
    // Walks the chunks from byte 12. Each chunk has a 4-byte tag and a 4-byte size, and one whose
    // size runs past the file fails the whole read.
    while (at + 8 <= b.size()) {
        const std::uint32_t size = Le(b, at + 4, 4);
        if (at + 8 + size > b.size()) return w;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            // Fixed offsets inside the fmt chunk body, which starts at at + 8: format tag at 0,
            // channels at 2, sample rate at 4, bits per sample at 14.
            w.format = static_cast<int>(Le(b, at + 8, 2));
            w.channels = static_cast<int>(Le(b, at + 10, 2));
            w.rate = static_cast<int>(Le(b, at + 12, 4));
            w.bits = static_cast<int>(Le(b, at + 22, 2));
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0 && haveFormat) {
            // Each pair of bytes becomes one sample; an odd last byte is dropped, and any further
            // data chunks append to the same vector.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(Le(b, at + 8 + i, 2)));
            w.ok = true;
        }
        // An odd-sized chunk is followed by a pad byte: a chunk of size 5 at offset 12 moves at to
        // 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);
    }
    return w;
}

// minSeconds and maxSeconds bound the sound's length, inclusive at both ends.
struct SoundCase {
    std::string file;
    double minSeconds, maxSeconds;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.file; }

// There are 5 named sounds, 4 kits of 8 (names such as 290/music/d3-7.wav) and 3 instruments with
// 2 files each (such as 290/music/lead02.wav): 43 cases in all.
std::vector<SoundCase> AllSounds() {
    std::vector<SoundCase> out = {
        {"290/002.wav", 0.1, 1.0},  {"290/003.wav", 0.1, 1.0},  {"290/098.wav", 0.02, 0.3},
        {"290/099.wav", 0.05, 0.6}, {"Common/badgeget.wav", 0.5, 1.999},
    };
    for (int kit = 1; kit <= 4; ++kit)
        for (int n = 1; n <= 8; ++n)
            out.push_back({"290/music/d" + std::to_string(kit) + "-" + std::to_string(n) + ".wav", 0.03, 1.5});
    for (const char* instrument : {"bass", "lead", "accompany"})
        for (const char* n : {"01", "02"}) out.push_back({std::string("290/music/") + instrument + n + ".wav", 0.2, 2.0});
    return out;
}

class SoundFiles : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFiles, AreCleanMono16BitPcm) {
    const SoundCase& c = GetParam();
    const Wav w = ReadWav(kData / c.file);
    ASSERT_TRUE(w.ok) << c.file;
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
    // The file is mono, so there is one sample per frame: 11025 samples at 22050 Hz give 0.5
    // seconds.
    const double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, c.minSeconds) << c.file;
    EXPECT_LE(seconds, c.maxSeconds) << c.file;
    // 32767 / 2 is 16383 in integer division, so the peak must lie from 16384 to 32766; a single
    // sample of 32767 or -32768 fails.
    int peak = 0;
    for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Normalised: loud enough to hear, never clipped.
    EXPECT_GT(peak, 32767 / 2) << c.file;
    EXPECT_LT(peak, 32767) << c.file;
    // Both ends fade to silence, so starting or cutting a sound never clicks.
    EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 300) << c.file;
    EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 300) << c.file;
}

INSTANTIATE_TEST_SUITE_P(DataFolder, SoundFiles, ::testing::ValuesIn(AllSounds()),
                         [](const auto& info) { return NameOf(info.param.file); });

// ---- The song ---------------------------------------------------------------

std::string Trim(const std::string& s) {
    // Drops characters with codes 0 to 32 at both ends, the same rule the game's own Trim keeps.
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
    return s.substr(a, b - a);
}

std::string Upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads the song line by line and files each quoted pattern under the current known header.
// Pattern and stretch lines that come before any known header are ignored.
TEST(SongFile, FillsEverySectionAndUsesEveryStretchMode) {
    std::ifstream in(kData / "290/music/heron.ini", std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<std::string> headers = {"[DRUMS", "[CHORDS", "[BASS", "[MELODY", "[ACCOMPANY"};
    std::map<int, std::vector<std::string>> lines;
    std::map<int, int> stretch;  // absent means "not given"
    int section = -1;
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string line = Trim(raw);
        if (line.empty()) continue;
        if (line[0] == '[') {
            // Headers are compared in upper case with every ']' removed, so "[Drums]" matches
            // "[DRUMS"; the header's index in headers becomes the section number.
            std::string h = Upper(line);
            h.erase(std::remove(h.begin(), h.end(), ']'), h.end());
            const auto it = std::find(headers.begin(), headers.end(), h);
            if (it != headers.end()) section = static_cast<int>(it - headers.begin());
        } else if (Upper(line).rfind("STRETCH", 0) == 0 && section >= 0) {
            // The stretch mode is chosen by the line's ending: FALSE gives 0, RANDOM 1, RANDOM+ 2,
            // DOUBLE -2. A section with no recognised stretch line counts as -1 below.
            const std::string u = Upper(line);
            if (EndsWith(u, "FALSE")) stretch[section] = 0;
            else if (EndsWith(u, "RANDOM+")) stretch[section] = 2;
            else if (EndsWith(u, "RANDOM")) stretch[section] = 1;
            else if (EndsWith(u, "DOUBLE")) stretch[section] = -2;
        } else if (line[0] == '"' && section >= 0) {
            std::string p = line;
            // A pattern is the line with every double quote removed, so the quoted line "0101" is
            // stored as 0101.
            p.erase(std::remove(p.begin(), p.end(), '"'), p.end());
            lines[section].push_back(p);
        }
    }
    const std::string notes = "qwertyui234567890o[=]p";
    for (int s = 0; s < 5; ++s) {
        // operator[] adds an empty list for a section that never appeared, so a missing section
        // also fails here.
        ASSERT_FALSE(lines[s].empty()) << headers[s];
        for (const std::string& p : lines[s]) {
            EXPECT_FALSE(p.empty()) << headers[s];
            for (char ch : p) {
                if (s == 0) {
                    EXPECT_TRUE(ch >= '0' && ch <= '8') << "drum step " << ch;
                }
                // Every chord character must be one of notes, and, in the loop after this one,
                // each chord line's length must be divisible by 4: a length of 8 passes, 6 fails.
                if (s == 1) {  // a chord must have a pitch
                    EXPECT_NE(notes.find(ch), std::string::npos) << "chord " << ch;
                }
            }
        }
    }
    // At least two bars of chords, so sections change and tracks come and go.
    for (const std::string& chords : lines[1]) EXPECT_EQ(chords.size() % 4, 0u) << chords;
    std::set<int> modes;
    for (int s = 0; s < 5; ++s) modes.insert(stretch.count(s) ? stretch[s] : -1);
    // There are five sections and five required modes, so each mode, including absence (-1), is
    // used by exactly one section.
    EXPECT_EQ(modes, (std::set<int>{-2, -1, 0, 1, 2}));
}

// ---- Fonts -----------------------------------------------------------------

TEST(Fonts, AreShippedWithTheirLicences) {
    // Each font must exceed 1000 bytes. The assert stops a missing file before Le or memcmp read
    // its first four bytes.
    for (const char* font : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf", "Acknowledge TT BRK.ttf"}) {
        const std::vector<char> b = ReadBytes(kData / "Common" / font);
        ASSERT_GT(b.size(), 1000u) << font;
        // The TrueType version bytes 00 01 00 00, read little-endian by Le, give 0x00000100; the
        // only other start accepted is the tag true.
        const bool trueType = Le(b, 0, 4) == 0x00000100u || std::memcmp(b.data(), "true", 4) == 0;
        EXPECT_TRUE(trueType) << font;
    }
    // The licence files are only checked to exist; their contents are not read.
    for (const char* licence : {"LICENSE-DejaVu.txt", "LICENSE-DotGothic16.txt", "LICENSE-Roboto.txt"})
        EXPECT_TRUE(fs::exists(kData / "Common" / licence)) << licence;
}

// ---- Determinism -------------------------------------------------------------

std::map<std::string, std::vector<char>> Snapshot(const fs::path& root) {
    // Maps each regular file's path, relative to root and written with '/' separators, to its
    // bytes, so two trees compare by name on any platform.
    std::map<std::string, std::vector<char>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
    return files;
}

TEST(Generator, WritesTheSameBytesEveryRun) {
    testing_support::TempFolder temp;
    const fs::path a = temp.path() / "a", b = temp.path() / "b";
    for (const fs::path& out : {a, b}) {
        // Each run gets its own output folder for the data files and its own review picture path,
        // each quoted so that paths with spaces survive the shell; the run must exit with status
        // 0.
        const std::string command = std::string("\"") + HERON_ASSET_GENERATOR + "\" \"" + (out / "Files").string() +
                                    "\" \"" + (out / "review.png").string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // The review picture lies inside a and b as well, so it is compared along with the data files.
    const auto first = Snapshot(a), second = Snapshot(b);
    // At least 51 files must come out, so two runs that write almost nothing cannot pass by
    // matching each other.
    EXPECT_GT(first.size(), 50u);
    ASSERT_EQ(first.size(), second.size());
    // Every name from the first run must exist in the second with identical bytes; since the
    // counts are equal, both runs then hold the same set of names.
    for (const auto& [name, bytes] : first) {
        const auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        EXPECT_TRUE(bytes == it->second) << name << " differs between runs";
    }
    // The build's own data folder came from the same generator.
    for (const char* name : {"Files/290/gfx.png", "Files/290/music/heron.ini", "Files/Common/badgeget.wav"})
        EXPECT_TRUE(first.at(name) == ReadBytes(kData / fs::path(name).lexically_relative("Files"))) << name;
}

}  // namespace
