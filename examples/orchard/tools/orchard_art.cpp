// The orchard's pictures: round fruit with a lit side, a woven basket, a
// grey stone, leaves and grass, the title lettering and the badge medals.
#include <cmath>

#include "orchard_assets.h"
#include "pixel_font.h"

namespace orchard_assets {
namespace {

using gen::Canvas;
using gen::Colour;
using gen::Rgb;

// Every picture is one square cell of this size, and JoinRow places cells by it, so a strip of n
// cells is n times 64 pixels wide and 64 high.
constexpr int kCell = 64;

const Colour kOutline = Rgb(40, 22, 18);
const Colour kRed = Rgb(214, 40, 38);
const Colour kDeepRed = Rgb(140, 20, 30);
const Colour kGold = Rgb(255, 210, 60);
const Colour kAmber = Rgb(220, 140, 20);
const Colour kLeaf = Rgb(80, 170, 60);
const Colour kDarkLeaf = Rgb(40, 110, 40);
const Colour kBark = Rgb(110, 70, 40);
const Colour kStraw = Rgb(230, 180, 100);
const Colour kWicker = Rgb(170, 110, 50);
const Colour kStone = Rgb(130, 130, 140);
const Colour kDarkStone = Rgb(80, 80, 92);
const Colour kWhite = Rgb(255, 255, 255);

// Lays the cells side by side from the left, cell i at x = i * 64, so eight cells give a 512 by 64
// strip and an empty list a strip of zero width.
Canvas JoinRow(const std::vector<Canvas>& cells) {
    Canvas strip(kCell * static_cast<int>(cells.size()), kCell);
    for (size_t i = 0; i < cells.size(); ++i) strip.Draw(cells[i], static_cast<int>(i) * kCell, 0);
    return strip;
}

// A fruit: body shaded from its lit upper left, a stalk and a leaf.
Canvas Fruit(const Colour& light, const Colour& dark) {
    Canvas c(kCell, kCell);
    // The outline circle of radius 23 goes down first and the body of radius 20 over it, leaving a
    // 3 pixel dark rim.
    c.FillCircle(32, 36, 23, kOutline);
    c.FillCircle(32, 36, 20, [=](float x, float y) {
        // Shade is the distance from the lit point (24, 28) over 34, capped at 1: the body centre
        // (32, 36) lies about 11.3 away, so it is a third of the way from light to dark.
        const float d = std::hypot(x - 24, y - 28) / 34;
        return gen::Mix(light, dark, std::fmin(1.0f, d));
    });
    // The highlight sits on the same point the shading is lit from.
    c.FillEllipse(24, 28, 6, 4, -30, gen::WithAlpha(kWhite, 0.7f));
    c.Line(32, 18, 35, 8, 4, kBark);
    c.FillEllipse(42, 12, 9, 4, -20, kLeaf);
    return c;
}

Canvas StoneCell() {
    Canvas c(kCell, kCell);
    const std::vector<gen::Point> rock = {{12, 40}, {18, 18}, {34, 10}, {52, 20}, {56, 42}, {40, 56}, {20, 54}};
    c.FillPolygon(rock, kOutline);
    std::vector<gen::Point> inner;
    // Each corner is pulled toward (32, 33) to 86 percent of its distance, so (12, 40) becomes
    // about (14.8, 39.0) and the outline shows as a rim around the inner rock.
    for (const gen::Point& p : rock) inner.push_back({32 + (p.x - 32) * 0.86f, 33 + (p.y - 33) * 0.86f});
    // Shade follows x + y, from about 0.14 at the upper left corner to about 0.91 at the right
    // corner of the inner rock.
    c.FillPolygon(inner, [](float x, float y) { return gen::Mix(kStone, kDarkStone, (x + y - 30) / 70); });
    c.Line(26, 24, 36, 30, 2, kDarkStone);
    return c;
}

Canvas BasketCell() {
    Canvas c(kCell, kCell);
    c.FillPolygon({{4, 22}, {60, 22}, {52, 60}, {12, 60}}, kOutline);
    c.FillPolygon({{8, 25}, {56, 25}, {49, 57}, {15, 57}}, kWicker);
    // Four straw bands at y 31, 38, 45 and 52.
    for (int row = 0; row < 4; ++row) c.Line(10, 31.0f + row * 7, 54, 31.0f + row * 7, 2, kStraw);
    // Each strand runs from 14 + 7 * col at the top to 17 + 6 * col at the bottom, so the outer
    // strands lean in with the basket's sides.
    for (int col = 0; col < 6; ++col) c.Line(14.0f + col * 7, 26, 17.0f + col * 6, 56, 1.5f, kBark);
    // The rim bar is drawn last so it covers the tops of the strands.
    c.FillRect(2, 19, 60, 6, kBark);
    return c;
}

Canvas LeafCell() {
    Canvas c(kCell, kCell);
    c.FillEllipse(32, 32, 24, 11, 35, kDarkLeaf);
    c.FillEllipse(32, 32, 21, 8, 35, kLeaf);
    c.Line(16, 20, 48, 44, 2, kDarkLeaf);
    return c;
}

Canvas HeartCell() {
    Canvas c(kCell, kCell);
    // The same heart is drawn twice, first grown by 3 in the outline colour, then red at its own
    // size on top; the list order gives the rim.
    for (const auto& [colour, grow] : {std::pair{kOutline, 3.0f}, std::pair{kRed, 0.0f}}) {
        c.FillCircle(22, 24, 12 + grow, colour);
        c.FillCircle(42, 24, 12 + grow, colour);
        c.FillPolygon({{10 - grow, 28}, {54 + grow, 28}, {32, 56 + grow}}, colour);
    }
    c.FillCircle(20, 20, 4, gen::WithAlpha(kWhite, 0.7f));
    return c;
}

// A round crown of leaves on a trunk: the trees along the top of the screen.
Canvas TreeCell() {
    Canvas c(kCell, kCell);
    c.FillRect(27, 36, 10, 28, kBark);
    c.FillCircle(32, 26, 25, kDarkLeaf);
    // A fixed seed gives the same crown every run; the Real calls use the stream in order, so
    // changing a count moves every later circle.
    gen::Rng rng(11);
    // Nine light leaf clusters over the dark crown, then five red fruit of radius 3.5 on top.
    for (int i = 0; i < 9; ++i) c.FillCircle(rng.Real(14, 50), rng.Real(10, 40), rng.Real(7, 11), kLeaf);
    for (int i = 0; i < 5; ++i) c.FillCircle(rng.Real(14, 50), rng.Real(12, 42), 3.5f, kRed);
    return c;
}

Canvas GrassCell() {
    Canvas c(kCell, kCell);
    c.FillRect(0, 40, 64, 24, kDarkLeaf);
    for (int i = 0; i < 16; ++i) {
        // Sixteen blades, 4 pixels apart from x = 2 to x = 62.
        const float x = 2.0f + i * 4;
        // The tip leans by (i % 3 - 1) * 4, that is -4, 0, +4 repeating, and its height is 24 + (i
        // * 7) % 12, so blade 2 peaks at y = 26.
        c.FillPolygon({{x - 3, 44}, {x + 3, 44}, {x + (i % 3 - 1) * 4.0f, 24.0f + (i * 7) % 12}}, kLeaf);
    }
    return c;
}

// Our 5x7 lettering, one block of pixels per glyph pixel.
void Letters(Canvas& c, const std::string& text, int centreX, int top, int block, const Colour& upper,
             const Colour& lower) {
    // TextWidth is scaled by block here, so the text starts half its drawn width left of centreX.
    int x = centreX - gen::TextWidth(text) * block / 2;
    for (char ch : text) {
        const gen::Glyph& glyph = gen::LetterGlyph(ch);
        for (int gy = 0; gy < static_cast<int>(glyph.rows.size()); ++gy)
            for (int gx = 0; gx < glyph.width; ++gx) {
                if (glyph.rows[static_cast<size_t>(gy)][static_cast<size_t>(gx)] != '#') continue;
                // The colour runs by glyph row, row 0 in upper and row 6 in lower, for a vertical
                // gradient on each letter.
                const Colour colour = gen::Mix(upper, lower, gy / 6.0f);
                c.FillRect(static_cast<float>(x + gx * block), static_cast<float>(top + gy * block),
                           static_cast<float>(block), static_cast<float>(block), colour);
            }
        // Moves one blank column of blocks past the glyph, so letters never touch.
        x += (glyph.width + 1) * block;
    }
}

Canvas Medal(int number) {
    // Rim colours repeat every four medals through number % 4.
    static const Colour kRims[4] = {Rgb(200, 140, 40), Rgb(170, 170, 190), Rgb(180, 90, 50), Rgb(90, 150, 200)};
    Canvas c(kCell, kCell);
    // Both ribbon tails are drawn before the disc so the disc covers their tops.
    c.FillPolygon({{18, 40}, {12, 62}, {22, 56}, {28, 44}}, kDarkLeaf);
    c.FillPolygon({{46, 40}, {52, 62}, {42, 56}, {36, 44}}, kDarkLeaf);
    const Colour rim = kRims[number % 4];
    c.FillCircle(32, 28, 25, kOutline);
    c.FillCircle(32, 28, 22, rim);
    c.FillCircle(32, 28, 17, gen::Mix(rim, kWhite, 0.5f));
    Canvas emblem(kCell, kCell);
    switch (number) {
        case 0: emblem = BasketCell(); break;   // a full basket
        case 1: emblem = Fruit(kRed, kDeepRed); break;
        case 2: emblem = Fruit(kGold, kAmber); break;
        default: emblem = LeafCell(); break;
    }
    Canvas small(kCell, kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) small.Set(x / 2 + 16, y / 2 + 12, emblem.Get(x, y));
    c.Draw(small, 0, 0);
    // White lettering in 2 pixel blocks, centred under the emblem, only on medal 1.
    if (number == 1) Letters(c, "10", 32, 46, 2, kWhite, kWhite);  // ten in a row
    return c;
}

Canvas MenuPiece(int piece) {
    Canvas c(kCell, kCell);
    switch (piece) {
        case 0:  // a soft sun
            c.FillCircle(32, 32, 28, gen::WithAlpha(Rgb(255, 230, 150), 0.5f));
            c.FillCircle(32, 32, 20, Rgb(255, 220, 120));
            break;
        case 1:  // a rolling hill
            c.FillEllipse(32, 64, 34, 30, 0, Rgb(110, 180, 80));
            break;
        // Pieces 2 and 3 return a sprite cell directly instead of c.
        case 2: return TreeCell();
        default: return Fruit(kRed, kDeepRed);
    }
    return c;
}

}  // namespace

Strip MakeSprites() {
    // The cell order must match the gfx.png listing in the header, and the 8 must equal the number
    // of cells joined.
    return {JoinRow({Fruit(kRed, kDeepRed), Fruit(kGold, kAmber), StoneCell(), BasketCell(), LeafCell(), HeartCell(),
                     TreeCell(), GrassCell()}),
            8};
}

Strip MakeMenuPieces() { return {JoinRow({MenuPiece(0), MenuPiece(1), MenuPiece(2), MenuPiece(3)}), 4}; }

Strip MakeBadges() {
    std::vector<Canvas> medals;
    // Medals 3 to 15 all carry the leaf emblem and differ only in their cycling rim colour.
    for (int i = 0; i < 16; ++i) medals.push_back(Medal(i));
    return {JoinRow(medals), 16};
}

Canvas MakeLogo() {
    const int w = 640, h = 220;
    Canvas logo(w, h);
    // The lettering gets its own canvas so AddOutline outlines only the letters, not the apple
    // drawn later.
    Canvas letters(w, h);
    // With 7-row glyphs in 12 pixel blocks each line is 84 pixels tall: ORCHARD spans y 14 to 98,
    // CATCH 120 to 204.
    Letters(letters, "ORCHARD", w / 2, 14, 12, kGold, kAmber);
    Letters(letters, "CATCH", w / 2, 120, 12, kRed, kDeepRed);
    letters.AddOutline(kOutline, 5);
    logo.Draw(letters, 0, 0);
    const Canvas apple = Fruit(kRed, kDeepRed);
    // The apple goes in the lower right corner, at x = 570.
    logo.Draw(apple, w - 70, 130);
    return logo;
}

}  // namespace orchard_assets
