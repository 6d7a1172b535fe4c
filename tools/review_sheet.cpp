// One picture with every cell of every sheet, enlarged, on a checkerboard
// (so transparency shows) and numbered with the 3x5 digits.
#include <algorithm>

#include "art.h"
#include "pixel_font.h"

namespace gen {
namespace {

constexpr int kMargin = 16;
constexpr int kGap = 10;
constexpr int kLabel = 14;  // room under each cell for its number
constexpr int kColumns = 8;

// Scales a cell to about 128 pixels wide, within 1 to 4: 32-pixel cells get 4, 64-pixel cells get
// 2, and 200-pixel cells get 1.
int ScaleFor(const Sheet& s) {
    return std::clamp(128 / s.cellWidth, 1, 4);
}

int PanelHeight(const Sheet& s) {
    // Rows round up: 10 cells in 8 columns make 2 rows. The height is the title (7 glyph rows at
    // scale 3) and a gap, then for each row a scaled cell, its label space and a gap.
    const int rows = (s.cellCount + kColumns - 1) / kColumns;
    return 7 * 3 + kGap + rows * (s.cellHeight * ScaleFor(s) + kLabel + kGap);
}

// At most kColumns cells across, or fewer when the sheet has fewer cells.
int PanelWidth(const Sheet& s) {
    const int cols = std::min(s.cellCount, kColumns);
    return cols * (s.cellWidth * ScaleFor(s) + kGap);
}

// Digits are drawn at twice size, so each glyph is 6 pixels wide; the advance of 8 leaves 2 pixels
// between digits.
void DrawNumber(Canvas& c, int number, int x, int y) {
    const std::string text = std::to_string(number);
    for (char ch : text) {
        const Glyph& g = DigitGlyph(ch);
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx)
                if (g.rows[gy][gx] == '#') c.FillRect(static_cast<float>(x + gx * 2), static_cast<float>(y + gy * 2), 2, 2, ink::kGold);
        x += 8;
    }
}

}  // namespace

Canvas MakeReviewSheet(const std::vector<const Sheet*>& sheets) {
    int width = 0, height = kMargin;
    for (const Sheet* s : sheets) {
        width = std::max(width, PanelWidth(*s));
        height += PanelHeight(*s) + kMargin;
    }
    // PanelWidth has no margins, so both side margins are added here; height already includes
    // every margin.
    Canvas out(width + 2 * kMargin, height);
    out.SetSamples(1);
    out.Fill(Rgb(10, 12, 24));
    int y = kMargin;
    for (const Sheet* s : sheets) {
        DrawPixelText(out, s->name, kMargin, y, 3, [](float, float) { return ink::kMist; });
        y += 7 * 3 + kGap;
        const int scale = ScaleFor(*s);
        const int cw = s->cellWidth * scale, ch = s->cellHeight * scale;
        // The number of cells across the source image, used below to find cell i's place in the
        // sheet.
        const int perRow = s->image.Width() / s->cellWidth;
        for (int i = 0; i < s->cellCount; ++i) {
            const int x0 = kMargin + (i % kColumns) * (cw + kGap);
            const int y0 = y + (i / kColumns) * (ch + kLabel + kGap);
            for (int py = 0; py < ch; ++py)
                for (int px = 0; px < cw; ++px) {
                    // Checker squares are 8 output pixels on a side.
                    const bool light = ((px / 8) + (py / 8)) % 2;
                    out.Set(x0 + px, y0 + py, light ? Rgb(48, 52, 70) : Rgb(34, 36, 52));
                }
            const int sx = (i % perRow) * s->cellWidth, sy = (i / perRow) * s->cellHeight;
            for (int py = 0; py < ch; ++py)
                for (int px = 0; px < cw; ++px) {
                    // Nearest-neighbour enlargement: each source pixel fills a scale-by-scale
                    // block.
                    const Colour c = s->image.Get(sx + px / scale, sy + py / scale);
                    out.Blend(x0 + px, y0 + py, c, 1.0f);
                }
            DrawNumber(out, i, x0, y0 + ch + 2);
        }
        // The title was already added to y, so only the rest of the panel and a margin are added
        // here, which puts the next sheet's title below.
        y += PanelHeight(*s) - (7 * 3 + kGap) + kMargin;
    }
    return out;
}

}  // namespace gen
