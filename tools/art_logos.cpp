// Title art and the two framework logos, set in our own 5x7 block lettering
// with a gradient fill, a lit top edge, a dark outline and a drop shadow.
#include <cmath>

#include "art.h"
#include "pixel_font.h"

namespace gen {
namespace {

constexpr float kPi = 3.14159265f;

struct Lettering {
    std::string text;
    int centreX;
    int top;
    int block;
    Colour upper;
    Colour lower;
};

// Renders lines of lettering as one layer so outline and shadow hug them all.
Canvas LetteringLayer(int width, int height, const std::vector<Lettering>& lines, float outline) {
    Canvas layer(width, height);
    for (const Lettering& l : lines) {
        const int x = l.centreX - TextWidth(l.text) * l.block / 2;
        const float y0 = static_cast<float>(l.top), y1 = static_cast<float>(l.top + 7 * l.block);
        const int block = l.block;
        const Colour up = l.upper, low = l.lower;
        DrawPixelText(layer, l.text, x, l.top, block, [=](float, float y) {
            // Within each block the top rows catch the light.
            const int inBlock = (static_cast<int>(y) - static_cast<int>(y0)) % block;
            Colour c = Mix(up, low, (y - y0) / (y1 - y0));
            if (inBlock < std::max(1, block / 5)) c = Mix(c, ink::kWhite, 0.45f);
            return c;
        });
    }
    layer.AddOutline(ink::kOutline, outline);
    return layer;
}

void Shadowed(Canvas& target, const Canvas& layer, int offset) {
    Canvas shadow = layer;
    shadow.Tint(0, 0, 0);
    Canvas dim(layer.Width(), layer.Height());
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x) {
            Colour s = shadow.Get(x, y);
            if (s.a <= 0) continue;
            dim.Set(x, y, Rgb(8, 12, 40, s.a * 0.55f));
        }
    target.Draw(dim, offset, offset);
    target.Draw(layer, 0, 0);
}

}  // namespace

Canvas MakeGameLogo() {
    const int w = 640, h = 232;
    Canvas logo(w, h);
    const Canvas text = LetteringLayer(
        w, h,
        {{"ONE HERON", w / 2, 12, 10, ink::kCream, ink::kGold},
         {"WREN", w / 2 - 50, 96, 16, ink::kGold, ink::kCoral}},
        5.0f);
    Shadowed(logo, text, 7);
    // A golden quaver after "WREN", the game's treasure.
    Canvas note(w, h);
    const float nx = 486, ny = 196;
    note.FillEllipse(nx, ny, 20, 14, -25, ink::kOutline);
    note.FillRect(nx + 8, ny - 82, 13, 84, ink::kOutline);
    note.FillPolygon({{nx + 8, ny - 86}, {nx + 52, ny - 62}, {nx + 54, ny - 30}, {nx + 20, ny - 56}}, ink::kOutline);
    note.FillEllipse(nx, ny, 16, 10.5f, -25, ink::kGold);
    note.FillRect(nx + 12, ny - 78, 5, 78, ink::kGold);
    note.FillPolygon({{nx + 12, ny - 79}, {nx + 47, ny - 60}, {nx + 48, ny - 40}, {nx + 17, ny - 61}}, ink::kAmber);
    note.FillEllipse(nx - 6, ny - 4, 6, 3, -25, WithAlpha(ink::kWhite, 0.8f));
    Shadowed(logo, note, 7);
    return logo;
}

Canvas MakeFrameworkLogo() {
    const int w = 400, h = 200;
    Canvas logo(w, h);
    // Emblem: a cog ring around a bold V.
    Canvas emblem(w, h);
    const float cx = 200, cy = 62, r = 46;
    std::vector<Point> cog;
    for (int i = 0; i < 48; ++i) {
        const float a = i * 2 * kPi / 48;
        const float rr = (i / 3) % 2 ? r : r + 8;
        cog.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    emblem.FillPolygon(cog, [=](float, float y) { return Mix(ink::kTeal, ink::kSea, (y - cy + r) / (2 * r)); });
    emblem.FillCircle(cx, cy, r - 8, ink::kNight);
    emblem.FillPolygon({{cx - 28, cy - 26}, {cx - 12, cy - 26}, {cx, cy + 8}, {cx + 12, cy - 26}, {cx + 28, cy - 26},
                        {cx + 7, cy + 30}, {cx - 7, cy + 30}},
                       [=](float, float y) { return Mix(ink::kCream, ink::kAmber, (y - cy + 26) / 56); });
    emblem.AddOutline(ink::kOutline, 3.0f);
    Shadowed(logo, emblem, 5);
    const Canvas text = LetteringLayer(w, h,
                                       {{"VELMAR'S", w / 2, 122, 5, ink::kCream, ink::kGold},
                                        {"FRAMEWORK", w / 2, 166, 3, ink::kMist, ink::kTeal}},
                                       3.0f);
    Shadowed(logo, text, 4);
    return logo;
}

Canvas MakeCommunityLogo() {
    const int w = 400, h = 200;
    Canvas logo(w, h);
    // Emblem: a little den (a round-roofed hut) with a lit doorway and a spanner.
    Canvas den(w, h);
    const float cx = 200, base = 96;
    den.FillShape(cx - 60, base - 62, cx + 60, base, [=](float x, float y) {
        return y <= base && (x - cx) * (x - cx) / 3600 + (y - base) * (y - base) / 3600 <= 1;
    }, [=](float, float y) { return Mix(ink::kCoral, ink::kRose, (y - base + 60) / 60); });
    // Arched courses of the roof.
    for (int i = 1; i < 4; ++i) {
        const float r = 15.0f * i;
        den.FillShape(cx - r - 2, base - r - 2, cx + r + 2, base, [=](float x, float y) {
            const float d = std::hypot(x - cx, y - base);
            return y <= base && d >= r - 1.25f && d <= r + 1.25f;
        }, [](float, float) { return WithAlpha(ink::kAmber, 0.7f); });
    }
    den.FillShape(cx - 14, base - 30, cx + 14, base, [=](float x, float y) {
        return y <= base && (x - cx) * (x - cx) / 196 + (y - base) * (y - base) / 900 <= 1;
    }, [=](float, float y) { return Mix(ink::kCream, ink::kGold, (y - base + 30) / 30); });
    den.Line(cx + 40, base - 74, cx + 66, base - 44, 7, ink::kMist);
    den.Ring(cx + 38, base - 76, 8, 5, ink::kMist);
    den.FillRect(cx - 70, base, 140, 6, Rgb(110, 70, 60));
    den.AddOutline(ink::kOutline, 3.0f);
    Shadowed(logo, den, 5);
    const Canvas text = LetteringLayer(w, h, {{"TINKERDEN", w / 2, 126, 6, ink::kGold, ink::kCoral}}, 3.5f);
    Shadowed(logo, text, 4);
    return logo;
}

}  // namespace gen
