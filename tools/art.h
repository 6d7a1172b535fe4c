#pragma once
#include <string>
#include <vector>

#include "canvas.h"

namespace gen {

// A picture the game reads cell by cell, left to right, top to bottom.
struct Sheet {
    std::string name;  // shown on the review sheet
    Canvas image;
    int cellWidth;
    int cellHeight;
    int cellCount;
    bool masked;  // loaded with black and alpha 0 as see-through
};

// The shared palette: night blues, warm golds and corals.
namespace ink {
inline const Colour kOutline = Rgb(14, 18, 40);
inline const Colour kNight = Rgb(18, 30, 68);
inline const Colour kDeep = Rgb(24, 48, 100);
inline const Colour kSea = Rgb(40, 86, 150);
inline const Colour kSky = Rgb(70, 120, 190);
inline const Colour kMist = Rgb(170, 200, 235);
inline const Colour kCream = Rgb(255, 244, 214);
inline const Colour kGold = Rgb(255, 200, 70);
inline const Colour kAmber = Rgb(255, 150, 50);
inline const Colour kCoral = Rgb(250, 92, 104);
inline const Colour kRose = Rgb(200, 60, 110);
inline const Colour kTeal = Rgb(60, 196, 190);
inline const Colour kLeaf = Rgb(120, 200, 90);
inline const Colour kWhite = Rgb(255, 255, 255);
}  // namespace ink

// Lays equal cells into one picture, `columns` cells a row.
Canvas JoinCells(const std::vector<Canvas>& cells, int columns, int cellWidth, int cellHeight, int rows);

// Sets a text in our 5x7 face: each glyph pixel becomes a block of `block` pixels.
void DrawPixelText(Canvas& c, const std::string& text, int x, int y, int block, const Paint& paint);

Sheet MakeGameSheet();     // 290/gfx.png
Sheet MakeMenuSheet();     // 290/menu.png
Sheet MakeBadgeSheet();    // 290/badges.png
Sheet MakeIconSheet();     // Common/icons.png
Canvas MakeGameLogo();     // 290/logo.png
Canvas MakeFrameworkLogo();  // Common/logo.png
Canvas MakeCommunityLogo();  // Common/Tinkerden.png

// The desktop's application icon at each of sizes (1 to 256 pixels square),
// made from the game sheet's art.
std::vector<Canvas> MakeAppIcons(const Sheet& gameSheet, const std::vector<int>& sizes);

// One picture showing every cell of every sheet, numbered.
Canvas MakeReviewSheet(const std::vector<const Sheet*>& sheets);

}  // namespace gen
