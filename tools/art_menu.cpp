// The title scene in three pieces of 64x64 pixel art. The title screen draws
// the sky (0) and the heron (1) 24 times larger and the island (2) 12 times,
// so every pixel is a deliberate block: hard edges, a small palette, ordered
// dithering for the gradients. Pieces 1 and 2 are cut-outs over the sky.
#include <cmath>

#include "art.h"
#include "rng.h"

namespace gen {
namespace {

constexpr int kCell = 64;
// Screen row where the far shore meets the water, in each piece's own pixels.
constexpr int kHorizon = 37;

// Picks between two colours with a 4x4 Bayer pattern, t from 0 to 1.
Colour Dither(const Colour& a, const Colour& b, float t, int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return t * 16 > bayer[y & 3][x & 3] + 0.5f ? b : a;
}

// Colour from a ramp of bands with dithered steps between them.
// Flat bands read best this large, so only the band edges are dithered.
Colour Ramp(const std::vector<Colour>& ramp, float t, int x, int y) {
    t = std::fmax(0.0f, std::fmin(0.9999f, t)) * static_cast<float>(ramp.size() - 1);
    const int i = static_cast<int>(t);
    const float f = t - i;
    const float edge = f < 0.7f ? 0.0f : (f < 0.85f ? 0.25f : 0.5f);
    return Dither(ramp[i], ramp[i + 1], edge, x, y);
}

Canvas Sky() {
    Canvas c(kCell, kCell);
    c.SetSamples(1);
    const std::vector<Colour> sky = {Rgb(12, 18, 48), Rgb(22, 32, 80), Rgb(44, 50, 112), Rgb(92, 64, 132),
                                     Rgb(170, 86, 130), Rgb(236, 130, 110)};
    for (int y = 0; y < kHorizon; ++y)
        for (int x = 0; x < kCell; ++x) c.Set(x, y, Ramp(sky, (y - 8) / static_cast<float>(kHorizon - 8), x, y));
    // Stars, denser high up.
    Rng rng(2024);
    for (int i = 0; i < 60; ++i) {
        const int x = rng.Int(0, kCell - 1), y = rng.Int(0, 28);
        if (rng.Int(0, 28) < y) continue;
        c.Set(x, y, i % 5 ? Rgb(200, 210, 255) : ink::kCream);
    }
    const int twinkles[][2] = {{14, 14}, {52, 10}, {28, 17}};
    for (const auto& t : twinkles) {
        c.Set(t[0], t[1], ink::kWhite);
        c.Set(t[0] - 1, t[1], Rgb(170, 180, 240));
        c.Set(t[0] + 1, t[1], Rgb(170, 180, 240));
        c.Set(t[0], t[1] - 1, Rgb(170, 180, 240));
        c.Set(t[0], t[1] + 1, Rgb(170, 180, 240));
    }
    // The moon with a soft two-step halo and a couple of craters.
    const float mx = 36, my = 19;
    for (int y = 0; y < kHorizon; ++y)
        for (int x = 0; x < kCell; ++x) {
            const float d = std::hypot(x + 0.5f - mx, y + 0.5f - my);
            if (d < 5.2f) c.Set(x, y, d < 4.2f ? ink::kCream : Rgb(250, 220, 160));
            else if (d < 7.5f) c.Set(x, y, Dither(c.Get(x, y), Rgb(120, 100, 160), 0.5f, x, y));
        }
    c.Set(35, 17, Rgb(236, 214, 170));
    c.Set(38, 20, Rgb(236, 214, 170));
    c.Set(37, 20, Rgb(236, 214, 170));
    // Far hills along the horizon, two layers.
    for (int x = 0; x < kCell; ++x) {
        const int back = kHorizon - 4 - static_cast<int>(2.5f * std::sin(x * 0.21f) + 1.5f * std::sin(x * 0.53f + 1));
        const int front = kHorizon - 1 - static_cast<int>(1.5f + 1.5f * std::sin(x * 0.33f + 2));
        for (int y = back; y < kHorizon; ++y) c.Set(x, y, Rgb(70, 46, 100));
        for (int y = front; y < kHorizon; ++y) c.Set(x, y, Rgb(40, 30, 72));
    }
    // Water: dark bands, light streaks, the moon's broken reflection.
    const std::vector<Colour> water = {Rgb(60, 46, 100), Rgb(30, 40, 92), Rgb(18, 28, 70), Rgb(10, 16, 44)};
    for (int y = kHorizon; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) c.Set(x, y, Ramp(water, (y - kHorizon) / 22.0f, x, y));
    for (int y = kHorizon + 1; y < kCell; y += 2) {
        const int half = 1 + (y - kHorizon) / 4;
        const int wobble = (y * 7) % 3 - 1;
        for (int x = 36 - half + wobble; x <= 36 + half + wobble; ++x)
            if ((x + y) % 5) c.Set(x, y, y % 4 == 1 ? ink::kGold : Rgb(230, 140, 90));
    }
    for (int i = 0; i < 26; ++i) {
        const int y = rng.Int(kHorizon + 2, kCell - 1), x = rng.Int(0, kCell - 6), len = rng.Int(2, 5);
        for (int k = 0; k < len; ++k) c.Set(x + k, y, Rgb(70, 84, 150));
    }
    return c;
}

// The heron: grey-blue, long neck in an S, dagger bill, black crest, standing
// in the shallows at the left edge, looking across at the title.
Canvas Heron() {
    Canvas c(kCell, kCell);
    c.SetSamples(1);
    // The bird is drawn on its own layer, then set down where the title
    // screen leaves room for it: low on the left, below the logo.
    const Colour grey = Rgb(150, 170, 205);
    const Colour pale = Rgb(232, 236, 248);
    const Colour slate = Rgb(84, 100, 150);
    const Colour bill = Rgb(255, 196, 60);
    const Colour leg = Rgb(220, 150, 70);
    // Legs, one slightly forward.
    c.FillRect(5, 39, 1, 8, leg);
    c.FillRect(8, 39, 1, 4, leg);
    c.FillRect(9, 43, 1, 4, leg);
    // Body with the wing as a darker cloak and drooping back plumes.
    c.FillEllipse(6, 36, 5.5f, 3.6f, -15, grey);
    c.FillEllipse(5, 35.5f, 4.5f, 2.6f, -15, slate);
    c.FillPolygon({{2, 35}, {-1, 40}, {1, 40}, {4, 37}}, slate);
    c.FillRect(8, 37, 3, 2, pale);
    // Neck: an S curve two pixels thick, with the dark streak down its front.
    const int neck[][2] = {{9, 33}, {9, 32}, {10, 31}, {10, 30}, {9, 29}};
    for (const auto& p : neck) c.FillRect(static_cast<float>(p[0]), static_cast<float>(p[1]), 2, 1, pale);
    c.FillRect(11, 30, 1, 2, slate);
    // Head, crest and bill.
    c.FillRect(9, 27, 3, 2, pale);
    c.FillRect(8, 26, 4, 1, ink::kOutline);
    c.FillRect(5, 27, 4, 1, ink::kOutline);
    c.FillRect(12, 27, 5, 1, bill);
    c.FillRect(12, 28, 3, 1, Rgb(220, 150, 50));
    c.Set(11, 27, ink::kGold);
    c.AddOutline(ink::kOutline, 1.0f);
    const Canvas bird = c;
    c = Canvas(kCell, kCell);
    c.SetSamples(1);
    c.Draw(bird, 3, 5);
    // Reeds and cattails, kept to the two edges so the middle stays clear for text.
    Rng rng(77);
    for (int i = 0; i < 26; ++i) {
        const int x = i % 2 ? rng.Int(0, 21) : rng.Int(45, 63);
        if (x > 2 && x < 16) continue;  // not in front of the heron
        const int top = rng.Int(33, 42);
        const Colour stem = i % 3 ? Rgb(34, 70, 60) : Rgb(52, 100, 70);
        for (int y = top; y < kCell; ++y) c.Set(x + ((y - top) < 3 && i % 4 == 1 ? 1 : 0), y, stem);
        c.Set(x, top, Rgb(110, 160, 110));
        if (i % 5 == 0) c.FillRect(static_cast<float>(x), static_cast<float>(top + 1), 1, 3, Rgb(120, 70, 50));
    }
    // Ripples round the heron's legs.
    c.FillRect(6, 46, 9, 1, Rgb(100, 120, 190));
    c.FillRect(4, 47, 3, 1, Rgb(70, 90, 160));
    c.FillRect(14, 47, 3, 1, Rgb(70, 90, 160));
    return c;
}

// The middle distance: a wooded island with one warm window, its reflection,
// and a few lily pads; everything else left clear for the sky.
Canvas Island() {
    Canvas c(kCell, kCell);
    c.SetSamples(1);
    const int shore = 40;
    const Colour land = Rgb(30, 34, 70);
    const Colour tree = Rgb(22, 48, 64);
    // Island mound and the pines on it.
    c.FillEllipse(48, shore, 15, 5, 0, land);
    c.FillRect(30, shore - 1, 34, 1, land);
    const int pines[][3] = {{38, 28, 3}, {43, 24, 4}, {49, 26, 4}, {55, 29, 3}, {59, 32, 2}};
    for (const auto& p : pines) {
        c.FillPolygon({{static_cast<float>(p[0]), static_cast<float>(p[1])},
                       {static_cast<float>(p[0] + p[2] + 0.5f), static_cast<float>(shore)},
                       {static_cast<float>(p[0] - p[2] - 0.5f), static_cast<float>(shore)}},
                      tree);
    }
    // A small hut with a lit window.
    c.FillRect(50, 34, 6, 5, Rgb(58, 40, 60));
    c.FillPolygon({{49, 34}, {53, 30.5f}, {57, 34}}, Rgb(90, 50, 70));
    c.FillRect(52, 35, 2, 2, ink::kGold);
    // Reflection: the island upside down, in broken, fading rows.
    for (int y = shore; y < shore + 9; ++y)
        for (int x = 28; x < kCell; ++x) {
            const Colour above = c.Get(x, 2 * shore - y - 1);
            if (above.a <= 0 || (x + y) % 3 == 0) continue;
            Colour r = Mix(above, Rgb(30, 40, 92), 0.45f);
            c.Set(x, y, r);
        }
    c.Set(52, shore + 4, Rgb(255, 170, 60));
    c.Set(53, shore + 6, Rgb(230, 120, 60));
    // A low islet to the left.
    c.FillEllipse(10, shore - 2, 8, 2.5f, 0, land);
    c.FillRect(3, shore - 2, 15, 1, land);
    // Lily pads and one flower near the front.
    const int pads[][2] = {{18, 54}, {26, 57}, {34, 53}, {12, 59}};
    for (const auto& p : pads) {
        c.FillEllipse(static_cast<float>(p[0]), static_cast<float>(p[1]), 3.5f, 1.5f, 0, Rgb(56, 120, 80));
        c.Set(p[0] + 2, p[1], Rgb(20, 40, 60));
    }
    c.FillRect(26, 55, 2, 2, Rgb(255, 150, 180));
    c.Set(26, 55, ink::kCream);
    return c;
}

}  // namespace

Sheet MakeMenuSheet() {
    std::vector<Canvas> cells(4, Canvas(kCell, kCell));
    cells[0] = Sky();
    cells[1] = Heron();
    cells[2] = Island();
    return Sheet{"menu", JoinCells(cells, 4, kCell, kCell, 1), kCell, kCell, 4, true};
}

}  // namespace gen
