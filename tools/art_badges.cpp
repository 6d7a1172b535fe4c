// Sixteen badges: four medal shapes times four emblems, each in its own
// colour pair, so no two look alike even at a glance in the score table.
#include <cmath>

#include "art.h"

namespace gen {
namespace {

constexpr int kCell = 64;
constexpr float kPi = 3.14159265f;

// Places corners around (cx, cy), starting at angle turn in radians and stepping 2π/corners; with
// 6 corners and turn π/6 the corners fall at 30, 90, 150 degrees and so on, so the hexagon points
// straight up and down.
std::vector<Point> Regular(int corners, float r, float turn, float cx = 32, float cy = 30) {
    std::vector<Point> pts;
    for (int i = 0; i < corners; ++i) {
        const float a = turn + i * 2 * kPi / corners;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// Alternates outer and inner radii over rays*2 points spaced π/rays apart, starting straight up,
// so even points are ray tips; its centre (32, 30) matches Regular's default and the medal's
// circles.
std::vector<Point> Burst(int rays, float outer, float inner) {
    std::vector<Point> pts;
    for (int i = 0; i < rays * 2; ++i) {
        const float a = -kPi / 2 + i * kPi / rays;
        const float r = i % 2 ? inner : outer;
        pts.push_back({32 + r * std::cos(a), 30 + r * std::sin(a)});
    }
    return pts;
}

// Paints back to front: dark ribbon tails, rim-coloured tails inset within them, the body, then a
// dark disc under the face disc.
void Medal(Canvas& c, int shape, const Colour& rim, const Colour& face) {
    // Ribbon tails behind the medal.
    c.FillPolygon({{20, 40}, {14, 62}, {21, 58}, {26, 62}, {30, 44}}, ink::kOutline);
    c.FillPolygon({{44, 40}, {50, 62}, {43, 58}, {38, 62}, {34, 44}}, ink::kOutline);
    c.FillPolygon({{21, 42}, {16, 59}, {21, 56}, {25, 59}, {29, 45}}, rim);
    c.FillPolygon({{43, 42}, {48, 59}, {43, 56}, {39, 59}, {35, 45}}, rim);
    // grow enlarges every shape alike, so drawing it at 2.5 in the outline colour and then at 0 in
    // rim leaves a 2.5-pixel border; any shape above 2 gives the shield polygon.
    auto body = [&](float grow, const Colour& col) {
        switch (shape) {
            case 0: c.FillCircle(32, 30, 24 + grow, col); break;
            case 1: c.FillPolygon(Regular(6, 26 + grow, kPi / 6), col); break;
            case 2: c.FillPolygon(Burst(12, 28 + grow, 22 + grow), col); break;
            default:
                c.FillPolygon({{32, 3 - grow}, {56 + grow, 10 - grow}, {52 + grow, 38}, {32, 56 + grow}, {12 - grow, 38},
                               {8 - grow, 10 - grow}},
                              col);
                break;
        }
    };
    body(2.5f, ink::kOutline);
    body(0, rim);
    c.FillCircle(32, 30, 17, ink::kOutline);
    // The face runs from a lightened face colour at the top (y 14) to the plain face colour at y
    // 46, just below the disc.
    c.FillCircle(32, 30, 15.5f, [&](float, float y) { return Mix(Mix(face, ink::kWhite, 0.35f), face, (y - 14) / 32); });
}

void Emblem(Canvas& c, int kind, const Colour& ink) {
    switch (kind) {
        case 0:  // a note
            c.FillEllipse(28, 37, 5.5f, 4, -25, ink);
            c.FillRect(31.5f, 19, 3, 18, ink);
            c.FillPolygon({{32, 19}, {41, 24}, {40, 29}, {34, 25}}, ink);
            break;
        case 1: {  // a star
            std::vector<Point> pts;
            for (int i = 0; i < 10; ++i) {
                const float a = -kPi / 2 + i * kPi / 5;
                const float r = i % 2 ? 5.0f : 12.0f;
                pts.push_back({32 + r * std::cos(a), 31 + r * std::sin(a)});
            }
            c.FillPolygon(pts, ink);
            break;
        }
        case 2:  // a heart
            c.FillCircle(27.5f, 27, 5.5f, ink);
            c.FillCircle(36.5f, 27, 5.5f, ink);
            c.FillPolygon({{22.3f, 29}, {41.7f, 29}, {32, 41}}, ink);
            break;
        default:  // a crescent moon
            // A disc of radius 11 minus one of radius 9, offset by (5, -4), leaves a crescent
            // opening up and right.
            c.FillShape(20, 18, 44, 42, [](float x, float y) {
                const bool inMoon = std::hypot(x - 32, y - 30) <= 11;
                const bool inBite = std::hypot(x - 37, y - 26) <= 9;
                return inMoon && !inBite;
            }, [&](float, float) { return ink; });
            break;
    }
}

}  // namespace

Sheet MakeBadgeSheet() {
    const Colour rims[4] = {ink::kGold, Rgb(190, 200, 220), ink::kAmber, ink::kTeal};
    const Colour faces[16] = {Rgb(70, 110, 200), Rgb(200, 70, 100), Rgb(60, 160, 110), Rgb(120, 80, 190),
                              Rgb(230, 120, 60), Rgb(40, 140, 170), Rgb(180, 60, 150), Rgb(90, 150, 60),
                              Rgb(210, 170, 50), Rgb(60, 80, 160), Rgb(220, 90, 80), Rgb(100, 120, 140),
                              Rgb(50, 170, 160), Rgb(160, 90, 60), Rgb(140, 60, 200), Rgb(240, 140, 170)};
    std::vector<Canvas> cells;
    for (int k = 0; k < 16; ++k) {
        Canvas c(kCell, kCell);
        // k / 4 picks the shape and k % 4 the emblem; the rim index (k + k / 4) % 4 shifts by one
        // per shape, so each emblem meets every rim once, e.g. k = 5 gives shape 1, emblem 1, rim
        // 2.
        Medal(c, k / 4, rims[(k + k / 4) % 4], faces[k]);
        Emblem(c, k % 4, ink::kCream);
        cells.push_back(std::move(c));
    }
    // With 16 columns and one row the sheet is 1024 by 64 pixels.
    return Sheet{"badges", JoinCells(cells, 16, kCell, kCell, 1), kCell, kCell, 16, true};
}

}  // namespace gen
