// The application icon the desktop shows in its menus: the wren of the game
// sheet, drawn three times larger like the game draws it, diving past a golden
// note on a rounded tile of night sea. Drawn once at 256 pixels; the smaller
// sizes are that picture averaged down, so every size shows the same art.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace gen {
namespace {

constexpr int kMaster = 256;

Canvas SheetCell(const Sheet& sheet, int index) {
    const int columns = sheet.image.Width() / sheet.cellWidth;
    const int x0 = (index % columns) * sheet.cellWidth, y0 = (index / columns) * sheet.cellHeight;
    Canvas cell(sheet.cellWidth, sheet.cellHeight);
    for (int y = 0; y < sheet.cellHeight; ++y)
        for (int x = 0; x < sheet.cellWidth; ++x) cell.Set(x, y, sheet.image.Get(x0 + x, y0 + y));
    return cell;
}

bool InRoundedSquare(float x, float y, float size, float radius) {
    const float cx = std::clamp(x, radius, size - radius), cy = std::clamp(y, radius, size - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

Canvas MasterIcon(const Sheet& gameSheet) {
    const float size = kMaster;
    Canvas icon(kMaster, kMaster);
    icon.FillShape(0, 0, size, size, [=](float x, float y) { return InRoundedSquare(x, y, size, 40); },
                   [=](float, float y) { return Mix(ink::kNight, ink::kSea, y / size); });
    icon.FillShape(8, 8, size - 8, size - 8,
                   [=](float x, float y) { return InRoundedSquare(x - 8, y - 8, size - 16, 34) &&
                                                  !InRoundedSquare(x - 12, y - 12, size - 24, 30); },
                   [](float, float) { return WithAlpha(ink::kMist, 0.35f); });
    // A warm glow behind the bird, and the note it dives for.
    icon.FillCircle(128, 120, 92, [](float x, float y) {
        const float d = std::sqrt((x - 128) * (x - 128) + (y - 120) * (y - 120)) / 92;
        return WithAlpha(ink::kGold, 0.35f * (1 - d));
    });
    icon.Draw(SheetCell(gameSheet, 2), 150, 132, 1);
    icon.Draw(SheetCell(gameSheet, 1), 20, 16, 3);
    return icon;
}

// Averages the picture down to size x size, each target pixel weighing the
// source pixels it covers by area; colours are averaged by their alpha so
// see-through pixels add no dark fringe.
Canvas AveragedDown(const Canvas& source, int size) {
    if (size == source.Width()) return source;
    Canvas out(size, size);
    const float step = static_cast<float>(source.Width()) / size;
    for (int ty = 0; ty < size; ++ty)
        for (int tx = 0; tx < size; ++tx) {
            const float x0 = tx * step, x1 = x0 + step, y0 = ty * step, y1 = y0 + step;
            float r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int sy = static_cast<int>(y0); sy < std::min<float>(std::ceil(y1), source.Height()); ++sy)
                for (int sx = static_cast<int>(x0); sx < std::min<float>(std::ceil(x1), source.Width()); ++sx) {
                    const float w = (std::min<float>(x1, sx + 1) - std::max<float>(x0, sx)) *
                                    (std::min<float>(y1, sy + 1) - std::max<float>(y0, sy));
                    const Colour c = source.Get(sx, sy);
                    r += c.r * c.a * w;
                    g += c.g * c.a * w;
                    b += c.b * c.a * w;
                    a += c.a * w;
                    area += w;
                }
            if (a <= 0 || area <= 0) continue;
            out.Set(tx, ty, Colour{r / a, g / a, b / a, a / area});
        }
    return out;
}

}  // namespace

std::vector<Canvas> MakeAppIcons(const Sheet& gameSheet, const std::vector<int>& sizes) {
    const Canvas master = MasterIcon(gameSheet);
    std::vector<Canvas> icons;
    for (int size : sizes) icons.push_back(AveragedDown(master, std::clamp(size, 1, kMaster)));
    return icons;
}

}  // namespace gen
