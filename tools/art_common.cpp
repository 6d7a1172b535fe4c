/*
 * Joins cell canvases into one sheet and stamps pixel-font text. JoinCells puts cell i at column i
 * % columns, row i / columns; DrawPixelText paints a block-by-block square for each '#' in a
 * glyph's rows.
 */
#include <algorithm>

#include "art.h"
#include "pixel_font.h"

namespace gen {

Canvas JoinCells(const std::vector<Canvas>& cells, int columns, int cellWidth, int cellHeight, int rows) {
    Canvas sheet(columns * cellWidth, rows * cellHeight);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Cells beyond the last row are dropped, not wrapped.
        if (row >= rows) break;
        sheet.Draw(cells[i], col * cellWidth, row * cellHeight);
    }
    return sheet;
}

void DrawPixelText(Canvas& c, const std::string& text, int x, int y, int block, const Paint& paint) {
    for (char ch : text) {
        const Glyph& g = LetterGlyph(ch);
        for (int gy = 0; gy < static_cast<int>(g.rows.size()); ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                if (g.rows[gy][gx] != '#') continue;
                for (int by = 0; by < block; ++by)
                    for (int bx = 0; bx < block; ++bx) {
                        const int px = x + gx * block + bx, py = y + gy * block + by;
                        c.Blend(px, py, paint(static_cast<float>(px), static_cast<float>(py)), 1.0f);
                    }
            }
        // The pen advances the glyph width plus one spacing column, times block: a 5-wide glyph at
        // block 3 moves 18 pixels.
        x += (g.width + 1) * block;
    }
}

}  // namespace gen
