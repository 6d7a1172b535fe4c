// The game's sprite sheet: 64 cells of 64x64. The game draws most of these
// two to four times larger without filtering, so shapes are bold with a dark
// outline, and pieces that repeat are drawn with wrap-around so they tile.
#include <cmath>

#include "art.h"
#include "rng.h"

namespace gen {
namespace {

constexpr int kCell = 64;
constexpr float kPi = 3.14159265f;

Paint Vertical(const Colour& top, const Colour& bottom, float y0, float y1) {
    return [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}

Paint Radial(const Colour& inner, const Colour& outer, float cx, float cy, float r) {
    return [=](float x, float y) { return Mix(inner, outer, std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r); };
}

// Frame 0: a round pinball bumper on a coiled spring, the universal "boing".
Canvas Bouncer() {
    Canvas c(kCell, kCell);
    // Spring coils under the cap.
    for (int i = 0; i < 4; ++i) {
        const float y = 40 + i * 5.0f;
        c.FillEllipse(32, y, 15, 4.5f, 0, ink::kOutline);
    }
    for (int i = 0; i < 4; ++i) {
        const float y = 40 + i * 5.0f;
        c.FillEllipse(32, y - 0.5f, 12.5f, 2.5f, 0, ink::kMist);
        c.FillEllipse(32, y + 0.5f, 12.5f, 1.6f, 0, Rgb(90, 110, 160));
    }
    c.FillEllipse(32, 58, 18, 4, 0, ink::kOutline);
    c.FillEllipse(32, 57, 16, 2.6f, 0, Rgb(110, 60, 120));
    // The cap: coral dome with a gold ring and a bright spot.
    c.FillEllipse(32, 24, 29, 21, 0, ink::kOutline);
    c.FillEllipse(32, 24, 26, 18, 0, Radial(Rgb(255, 150, 150), ink::kRose, 24, 14, 34));
    c.FillEllipse(32, 22, 18, 11.5f, 0, ink::kOutline);
    c.FillEllipse(32, 22, 15.5f, 9.5f, 0, Radial(ink::kCream, ink::kGold, 28, 17, 18));
    c.FillEllipse(32, 22, 7, 4, 0, ink::kAmber);
    c.FillEllipse(22, 14, 5, 2.5f, -20, WithAlpha(ink::kWhite, 0.85f));
    // Motion ticks either side say "it bounces".
    c.Line(3, 12, 7, 16, 2.2f, ink::kCream);
    c.Line(61, 12, 57, 16, 2.2f, ink::kCream);
    return c;
}

// Frame 1: a plump wren with a heron's long bill, wings tucked for the dive.
// It spins in play, so it is one compact outlined shape facing right.
Canvas Bird() {
    Canvas c(kCell, kCell);
    const Colour body = Rgb(120, 160, 220);
    const Colour belly = Rgb(235, 240, 250);
    const Colour wing = Rgb(60, 92, 168);
    // Silhouette with outline first, so every part shares one edge.
    Canvas s(kCell, kCell);
    s.FillEllipse(30, 34, 19, 15, -10, ink::kOutline);                           // body
    s.FillCircle(44, 22, 10.5f, ink::kOutline);                                  // head
    s.FillPolygon({{50, 18}, {63, 26}, {50, 28}}, ink::kOutline);               // bill
    s.FillPolygon({{14, 28}, {2, 12}, {8, 10}, {20, 24}}, ink::kOutline);        // cocked tail
    s.FillPolygon({{40, 12}, {34, 3}, {38, 2}, {46, 12}}, ink::kOutline);        // crest plume
    c.Draw(s, 0, 0);
    c.FillPolygon({{50.5f, 19.5f}, {60.5f, 25.8f}, {50.5f, 26.5f}}, ink::kGold);
    c.Line(51, 23.3f, 59, 25.6f, 1.0f, ink::kAmber);
    c.FillPolygon({{14.5f, 27}, {4.5f, 13}, {7.5f, 12}, {19, 24.5f}}, wing);
    c.FillPolygon({{40.5f, 11.5f}, {35.5f, 4.5f}, {37.5f, 4}, {44, 11.5f}}, ink::kCoral);
    c.FillEllipse(30, 34, 16.5f, 12.5f, -10, body);
    c.FillEllipse(33, 40, 12, 7, -10, belly);
    c.FillCircle(44, 22, 8, body);
    c.FillEllipse(46, 27, 5, 3, 0, belly);
    // Wing tucked along the back, with two feather lines.
    c.FillEllipse(25, 31, 13, 7.5f, -18, ink::kOutline);
    c.FillEllipse(25, 31, 11, 5.5f, -18, wing);
    c.Line(17, 33, 30, 29, 1.2f, Rgb(150, 190, 240));
    c.Line(16, 36, 27, 33, 1.2f, Rgb(150, 190, 240));
    // Eye with a catch-light, and a warm cheek.
    c.FillCircle(46, 20, 3.2f, ink::kOutline);
    c.FillCircle(47, 19, 1.2f, ink::kWhite);
    c.FillCircle(41, 25, 2.2f, WithAlpha(ink::kCoral, 0.8f));
    // Feet tucked under.
    c.Line(30, 48, 27, 53, 2.2f, ink::kOutline);
    c.Line(36, 47, 35, 53, 2.2f, ink::kOutline);
    c.Line(30, 48, 27.5f, 52, 1.0f, ink::kAmber);
    c.Line(36, 47, 35.2f, 52, 1.0f, ink::kAmber);
    return c;
}

// Frame 2: a golden quaver with a bright rim.
Canvas Note() {
    Canvas s(kCell, kCell);
    s.FillEllipse(24, 46, 13, 9.5f, -25, ink::kOutline);
    s.FillRect(31.5f, 8, 7.5f, 40, ink::kOutline);
    s.FillPolygon({{32, 6}, {54, 18}, {56, 34}, {48, 26}, {36, 20}}, ink::kOutline);
    Canvas c(kCell, kCell);
    c.Draw(s, 0, 0);
    const Paint gold = Vertical(ink::kCream, ink::kAmber, 6, 56);
    c.FillEllipse(24, 46, 10.5f, 7.2f, -25, gold);
    c.FillRect(33.5f, 9.5f, 3.5f, 36, ink::kGold);
    c.FillPolygon({{34, 9.5f}, {51.5f, 19.5f}, {52.5f, 28}, {46.5f, 23.5f}, {35, 17.5f}}, gold);
    c.FillEllipse(20, 43, 4, 2, -25, WithAlpha(ink::kWhite, 0.9f));
    c.Line(34.3f, 12, 34.3f, 38, 1.0f, WithAlpha(ink::kWhite, 0.7f));
    return c;
}

// Frames 3 and 4: underwater rock walls. The rock fills the outer side and
// ends in a lumpy edge; drawn with wrap so the top meets the bottom.
Canvas RockWall(bool right, std::uint64_t seed) {
    Canvas c(kCell, kCell);
    c.SetWrap(false, true);
    Rng rng(seed);
    const Colour rockDark = Rgb(22, 44, 78);
    const Colour rockMid = Rgb(40, 74, 118);
    const Colour rockLight = Rgb(78, 122, 168);
    // The edge: a sum of sines with whole periods over the tile height.
    auto edge = [](float y) {
        const float t = y / kCell * 2 * kPi;
        return 30 + 4 * std::sin(t) + 2.5f * std::sin(3 * t + 1.3f) + 1.2f * std::sin(5 * t + 0.4f);
    };
    auto mirror = [right](float x) { return right ? kCell - x : x; };
    c.FillShape(-1, 0, kCell + 1, kCell,
                [&](float x, float y) { return mirror(x) <= edge(y) + 2.5f; }, [&](float, float) { return ink::kOutline; });
    c.FillShape(-1, 0, kCell + 1, kCell, [&](float x, float y) { return mirror(x) <= edge(y); },
                [&](float x, float) { return Mix(rockDark, rockMid, mirror(x) / 30.0f); });
    // Boulders: rounded stones with a light upper rim; copies at +-64 wrap.
    for (int i = 0; i < 9; ++i) {
        const float y = i * 7.1f + rng.Real(0, 3);
        const float r = rng.Real(5, 9);
        const float x = rng.Real(4, 20);
        const float cx = right ? kCell - x : x;
        c.FillCircle(cx, y, r + 1.2f, ink::kOutline);
        c.FillCircle(cx, y, r, Radial(rockLight, rockDark, cx - r * 0.4f, y - r * 0.5f, r * 1.8f));
    }
    // Warm coral fans and sea grass poking from the edge.
    for (int i = 0; i < 3; ++i) {
        const float y = 8 + i * 21.0f + rng.Real(-2, 2);
        const float x = edge(y) - 2;
        const float cx = right ? kCell - x : x;
        const float dir = right ? -1.0f : 1.0f;
        const Colour fan = i % 2 ? ink::kCoral : ink::kAmber;
        c.FillEllipse(cx + dir * 4, y, 5, 3.2f, right ? 25 : -25, ink::kOutline);
        c.FillEllipse(cx + dir * 4, y, 3.8f, 2.2f, right ? 25 : -25, fan);
        c.Line(cx, y + 6, cx + dir * 8, y + 12, 1.6f, ink::kTeal);
    }
    return c;
}

// Frames 6 and 7: above the water line the walls are birch trunks hung with leaves.
Canvas TreeWall(bool right, std::uint64_t seed) {
    Canvas c(kCell, kCell);
    c.SetWrap(false, true);
    Rng rng(seed);
    auto mirror = [right](float x) { return right ? kCell - x : x; };
    const float edge = 24;
    c.FillShape(-1, 0, kCell + 1, kCell, [&](float x, float) { return mirror(x) <= edge + 2; },
                [](float, float) { return ink::kOutline; });
    c.FillShape(-1, 0, kCell + 1, kCell, [&](float x, float) { return mirror(x) <= edge; },
                [&](float x, float) { return Mix(Rgb(150, 150, 170), Rgb(236, 232, 220), mirror(x) / edge); });
    // Dark bark marks.
    for (int i = 0; i < 7; ++i) {
        const float y = i * 9.0f + rng.Real(0, 4);
        const float x0 = rng.Real(4, 12), len = rng.Real(5, 10);
        c.Line(mirror(x0), y, mirror(x0 + len), y + rng.Real(-1, 1), 2.0f, Rgb(60, 56, 70));
    }
    // Leaf clusters on twigs reaching into the open side.
    for (int i = 0; i < 2; ++i) {
        const float y = 14 + i * 32.0f;
        const float tip = edge + 16;
        c.Line(mirror(edge - 2), y, mirror(tip), y - 6, 2.4f, ink::kOutline);
        c.Line(mirror(edge - 2), y, mirror(tip), y - 6, 1.2f, Rgb(110, 80, 60));
        for (int k = 0; k < 4; ++k) {
            const float lx = mirror(edge + 4 + k * 4.0f), ly = y - 2 - k * 1.5f + (k % 2 ? 4 : -3);
            c.FillEllipse(lx, ly, 4.2f, 2.6f, right ? -35.0f : 35.0f, ink::kOutline);
            c.FillEllipse(lx, ly, 3.0f, 1.6f, right ? -35.0f : 35.0f, k % 2 ? ink::kLeaf : Rgb(250, 170, 60));
        }
    }
    return c;
}

// Frame 5: the backdrop tile, a mid-bright blue with soft wave bands; drawn
// eight times larger and darkened with depth, so it stays calm and low in contrast.
Canvas BackgroundTile() {
    Canvas c(kCell, kCell);
    c.SetWrap(true);
    c.SetSamples(1);
    const Colour base = Rgb(64, 104, 170);
    const Colour band = Rgb(74, 118, 186);
    const Colour crest = Rgb(92, 138, 202);
    c.Fill(base);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const float t = 2 * kPi / kCell;
            const float w = std::sin((y + 3 * std::sin(x * t * 2)) * t * 4);
            if (w > 0.55f) c.Set(x, y, band);
            if (w > 0.93f) c.Set(x, y, crest);
        }
    Rng rng(505);
    for (int i = 0; i < 14; ++i) c.Set(rng.Int(0, kCell - 1), rng.Int(0, kCell - 1), Rgb(120, 160, 215));
    return c;
}

// Frames 8 to 15: scenery, drawn faint and additive, so light shapes on
// transparency; their brightness is all that shows.
Canvas Cloud() {
    Canvas c(kCell, kCell);
    const Colour w = Rgb(235, 240, 255);
    c.FillCircle(22, 34, 11, w);
    c.FillCircle(34, 27, 14, w);
    c.FillCircle(46, 35, 10, w);
    c.FillEllipse(32, 40, 26, 7, 0, w);
    c.FillEllipse(32, 44, 22, 3, 0, Rgb(180, 195, 230));
    return c;
}

Canvas Leaf() {
    Canvas c(kCell, kCell);
    c.FillEllipse(32, 32, 24, 12, -35, Rgb(190, 240, 150));
    c.Line(14, 46, 50, 18, 2.0f, Rgb(255, 255, 220));
    for (int i = 0; i < 4; ++i) {
        const float t = 0.25f + i * 0.16f;
        const float x = 14 + 36 * t, y = 46 - 28 * t;
        c.Line(x, y, x + 4, y + 8, 1.2f, Rgb(240, 255, 210));
        c.Line(x, y, x - 6, y - 4, 1.2f, Rgb(240, 255, 210));
    }
    return c;
}

Canvas Bubbles() {
    Canvas c(kCell, kCell);
    const struct { float x, y, r; } b[] = {{24, 40, 13}, {44, 22, 8}, {46, 46, 5}, {20, 14, 4}};
    for (const auto& e : b) {
        c.FillCircle(e.x, e.y, e.r, Rgb(150, 220, 255, 0.35f));
        c.Ring(e.x, e.y, e.r - 1, 2.0f, Rgb(210, 245, 255));
        c.FillEllipse(e.x - e.r * 0.4f, e.y - e.r * 0.4f, e.r * 0.3f, e.r * 0.18f, -40, ink::kWhite);
    }
    return c;
}

Canvas Fish() {
    Canvas c(kCell, kCell);
    const Colour f = Rgb(255, 220, 170);
    c.FillEllipse(30, 32, 20, 11, 0, f);
    c.FillPolygon({{48, 32}, {60, 22}, {60, 42}}, f);
    c.FillPolygon({{24, 22}, {34, 14}, {38, 23}}, f);
    c.FillCircle(18, 29, 2.5f, Rgb(90, 70, 60));
    c.Line(30, 22, 30, 42, 1.5f, Rgb(255, 245, 225));
    return c;
}

Canvas Star() {
    Canvas c(kCell, kCell);
    std::vector<Point> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 ? 10.5f : 26.0f;
        pts.push_back({32 + r * std::cos(a), 33 + r * std::sin(a)});
    }
    c.FillPolygon(pts, Rgb(255, 240, 170));
    c.FillCircle(32, 33, 7, Rgb(255, 255, 235));
    return c;
}

Canvas Feather() {
    Canvas c(kCell, kCell);
    c.FillEllipse(32, 30, 24, 8.5f, -50, Rgb(240, 225, 255));
    c.Line(12, 56, 46, 12, 2.0f, Rgb(255, 255, 255));
    for (int i = 0; i < 5; ++i) {
        const float t = 0.45f + i * 0.1f;
        const float x = 12 + 34 * t, y = 56 - 44 * t;
        c.Line(x, y, x + 9, y + 3, 1.0f, Rgb(200, 180, 240));
    }
    return c;
}

Canvas Jellyfish() {
    Canvas c(kCell, kCell);
    c.FillShape(12, 8, 52, 30, [](float x, float y) { return y <= 30 && (x - 32) * (x - 32) / 400 + (y - 30) * (y - 30) / 400 <= 1; },
                [](float, float y) { return Mix(Rgb(255, 200, 240), Rgb(220, 150, 255), (y - 10) / 20); });
    for (int i = 0; i < 5; ++i) {
        const float x = 18 + i * 7.0f;
        std::vector<Point> pts;
        for (int k = 0; k <= 8; ++k) pts.push_back({x + 2.5f * std::sin(k * 0.9f + i), 30 + k * 3.5f});
        c.Stroke(pts, 2.4f, 0.8f, Rgb(240, 200, 255));
    }
    return c;
}

Canvas Fireflies() {
    Canvas c(kCell, kCell);
    const struct { float x, y, r; } f[] = {{20, 20, 6}, {42, 16, 4}, {34, 38, 7}, {14, 48, 3.5f}, {52, 46, 5}};
    for (const auto& e : f) {
        c.FillCircle(e.x, e.y, e.r * 1.8f, Rgb(255, 240, 150, 0.35f));
        c.FillCircle(e.x, e.y, e.r, Rgb(255, 250, 200));
    }
    return c;
}

// Frame 16: the sea bed, seamless both ways: a sand crest, then darker strata.
Canvas Floor() {
    Canvas c(kCell, kCell);
    c.SetWrap(true);
    c.SetSamples(1);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const float ripple = 2 * std::sin(x * 2 * kPi / 16);
            Colour col;
            if (y < 3) col = Rgb(255, 226, 150);
            else if (y + ripple < 14) col = Rgb(230, 180, 110);
            else if (y + ripple < 30) col = Rgb(190, 130, 90);
            else if (y + ripple < 46) col = Rgb(150, 96, 84);
            else col = Rgb(118, 72, 80);
            c.Set(x, y, col);
        }
    Rng rng(1616);
    for (int i = 0; i < 18; ++i) {
        const int x = rng.Int(0, kCell - 1), y = rng.Int(6, kCell - 4);
        c.Set(x, y, Rgb(255, 214, 160));
        c.Set(x + 1, y, Rgb(255, 214, 160));
        c.Set(x, y + 1, Rgb(96, 56, 70));
        c.Set(x + 1, y + 1, Rgb(96, 56, 70));
    }
    c.SetSamples(4);
    // A few shells on the crest.
    c.FillEllipse(14, 7, 4, 2.6f, 0, Rgb(250, 140, 140));
    c.FillEllipse(44, 9, 3, 2, 0, Rgb(255, 245, 230));
    return c;
}

// Frame 17: a soft warm glow, fading to nothing at the cell's edge.
Canvas Glow() {
    Canvas c(kCell, kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const float dx = (x + 0.5f - 32) / 32, dy = (y + 0.5f - 32) / 32;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d >= 1) continue;
            const float f = (1 - d) * (1 - d);
            Colour col = Mix(Rgb(255, 190, 110), Rgb(255, 250, 235), f);
            col.a = f;
            c.Set(x, y, col);
        }
    return c;
}

}  // namespace

Sheet MakeGameSheet() {
    std::vector<Canvas> cells(64, Canvas(kCell, kCell));
    cells[0] = Bouncer();
    cells[1] = Bird();
    cells[2] = Note();
    cells[3] = RockWall(false, 3);
    cells[4] = RockWall(true, 4);
    cells[5] = BackgroundTile();
    cells[6] = TreeWall(false, 6);
    cells[7] = TreeWall(true, 7);
    cells[8] = Cloud();
    cells[9] = Leaf();
    cells[10] = Bubbles();
    cells[11] = Fish();
    cells[12] = Star();
    cells[13] = Feather();
    cells[14] = Jellyfish();
    cells[15] = Fireflies();
    cells[16] = Floor();
    cells[17] = Glow();
    return Sheet{"gfx", JoinCells(cells, 8, kCell, kCell, 8), kCell, kCell, 64, true};
}

}  // namespace gen
