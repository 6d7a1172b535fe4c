// The framework's 16x16 icons. Most are light so the screens can tint them;
// they are hard-edged pixel art because the settings panel and the control
// boxes draw them three times larger without filtering.
#include <cmath>

#include "art.h"

namespace gen {
namespace {

constexpr int kCell = 16;

Canvas Blank() {
    Canvas c(kCell, kCell);
    c.SetSamples(1);
    return c;
}

const Colour kLight = Rgb(240, 244, 255);
const Colour kShade = Rgb(170, 180, 210);

Canvas SolidDiamond() {  // 0: the engine test's invisible sprite; any solid shape
    Canvas c = Blank();
    c.FillPolygon({{8, 0}, {16, 8}, {8, 16}, {0, 8}}, kLight);
    return c;
}

// The control boxes tint their icons and write the binding's name over them
// in the same colour, so the faces that carry a name are dark and only the
// rims take the tint.
const Colour kDarkFace = Rgb(28, 32, 46);

Canvas KeyBox() {  // 3: a key cap, the name goes on its dark face
    Canvas c = Blank();
    c.FillRect(0, 0, 16, 16, ink::kOutline);
    c.FillRect(1, 1, 14, 14, kLight);
    c.FillRect(1, 13, 14, 2, kShade);
    c.FillRect(2, 2, 12, 10, kDarkFace);
    return c;
}

Canvas GraphDot() {  // 7
    Canvas c = Blank();
    c.SetSamples(4);
    c.FillCircle(8, 8, 6, ink::kOutline);
    c.FillCircle(8, 8, 4.8f, kLight);
    c.FillCircle(6.5f, 6.5f, 1.6f, ink::kWhite);
    return c;
}

Canvas Hat() {  // 8: a joystick hat, a four-way cross
    Canvas c = Blank();
    c.FillRect(5, 1, 6, 14, ink::kOutline);
    c.FillRect(1, 5, 14, 6, ink::kOutline);
    c.FillRect(6, 2, 4, 12, kLight);
    c.FillRect(2, 6, 12, 4, kLight);
    c.FillRect(7, 7, 2, 2, kShade);
    return c;
}

Canvas Axis() {  // 9: a stick on its base
    Canvas c = Blank();
    c.FillRect(2, 11, 12, 4, ink::kOutline);
    c.FillRect(3, 12, 10, 2, kShade);
    c.FillRect(7, 4, 2, 8, kLight);
    c.FillCircle(8, 4, 3.2f, ink::kCoral);
    c.AddOutline(ink::kOutline, 1.0f);
    return c;
}

Canvas Button() {  // 10: a round push button, its number on the dark top
    Canvas c = Blank();
    c.SetSamples(4);
    c.FillCircle(8, 8, 7.5f, ink::kOutline);
    c.FillCircle(8, 8, 6.6f, kLight);
    c.FillCircle(8, 7.5f, 5.0f, kDarkFace);
    return c;
}

Canvas Screen(float w, float h) {  // 11 and 12: a monitor, square or wide
    Canvas c = Blank();
    const float x = 8 - w / 2, y = 7 - h / 2;
    c.FillRect(x, y, w, h, ink::kOutline);
    c.FillRect(x + 1, y + 1, w - 2, h - 2, ink::kSky);
    c.FillRect(x + 2, y + 2, 2, 1, ink::kWhite);
    c.FillRect(6, y + h, 4, 2, ink::kOutline);
    c.FillRect(4, y + h + 2, 8, 1, ink::kOutline);
    return c;
}

Canvas WindowIcon() {  // 13
    Canvas c = Blank();
    c.FillRect(1, 2, 14, 12, ink::kOutline);
    c.FillRect(2, 3, 12, 2, ink::kAmber);
    c.FillRect(2, 6, 12, 7, kLight);
    c.Set(12, 3, ink::kCoral);
    return c;
}

Canvas FullScreen() {  // 14: four corner arrows pushing outwards
    Canvas c = Blank();
    c.FillRect(0, 0, 16, 16, ink::kOutline);
    c.FillRect(1, 1, 14, 14, ink::kSky);
    const int corners[4][2] = {{2, 2}, {11, 2}, {2, 11}, {11, 11}};
    for (const auto& k : corners) {
        c.FillRect(static_cast<float>(k[0]), static_cast<float>(k[1]), 3, 3, ink::kWhite);
    }
    c.FillRect(6, 6, 4, 4, kLight);
    return c;
}

Canvas OptionState(int state) {  // 18 off, 19 on, 20 selected
    Canvas c = Blank();
    c.FillRect(1, 1, 14, 14, ink::kOutline);
    c.FillRect(2, 2, 12, 12, state == 0 ? Rgb(90, 100, 130) : kLight);
    if (state == 1) {
        const int tick[][2] = {{4, 8}, {5, 9}, {6, 10}, {7, 9}, {8, 8}, {9, 7}, {10, 6}, {11, 5}};
        for (const auto& t : tick) {
            c.FillRect(static_cast<float>(t[0]), static_cast<float>(t[1]), 1, 2, Rgb(40, 150, 80));
        }
    }
    if (state == 2) {
        c.SetSamples(4);
        c.FillCircle(8, 8, 4, ink::kAmber);
        c.FillCircle(7, 7, 1.5f, ink::kCream);
    }
    return c;
}

Canvas TrackEnd() {  // 21: the rounded left end of the slider track
    Canvas c = Blank();
    c.SetSamples(4);
    c.FillRect(8, 5, 8, 6, ink::kOutline);
    c.FillCircle(8, 8, 3, ink::kOutline);
    c.FillRect(8, 6, 8, 4, kShade);
    c.FillCircle(8, 8, 2, kShade);
    return c;
}

Canvas TrackMiddle() {  // 22
    Canvas c = Blank();
    c.FillRect(0, 5, 16, 6, ink::kOutline);
    c.FillRect(0, 6, 16, 4, kShade);
    c.FillRect(0, 6, 16, 1, kLight);
    return c;
}

Canvas Knob() {  // 23
    Canvas c = Blank();
    c.SetSamples(4);
    c.FillCircle(8, 8, 7, ink::kOutline);
    c.FillCircle(8, 8, 5.8f, ink::kGold);
    c.FillCircle(6.5f, 6.5f, 2, ink::kCream);
    return c;
}

// 24 to 29: one picture per audio driver position.
Canvas Driver(int kind) {
    Canvas c = Blank();
    switch (kind) {
        case 0:  // speaker
            c.FillRect(2, 6, 4, 4, kLight);
            c.FillPolygon({{5, 6}, {10, 2}, {10, 14}, {5, 10}}, kLight);
            c.AddOutline(ink::kOutline, 1.0f);
            c.FillRect(12, 5, 1, 6, ink::kTeal);
            c.FillRect(14, 3, 1, 10, ink::kTeal);
            break;
        case 1:  // headphones
            c.SetSamples(4);
            c.FillShape(1, 2, 15, 10, [](float x, float y) {
                const float d = std::hypot(x - 8, y - 9);
                return y <= 9 && d >= 5 && d <= 7;
            }, [](float, float) { return kLight; });
            c.FillRect(1, 8, 4, 6, ink::kCoral);
            c.FillRect(11, 8, 4, 6, ink::kCoral);
            c.AddOutline(ink::kOutline, 1.0f);
            break;
        case 2:  // a sound wave
            for (int x = 1; x < 15; ++x) {
                const int h = static_cast<int>(std::lround(5 * std::sin(x * 0.9f)));
                c.FillRect(static_cast<float>(x), static_cast<float>(8 - std::max(h, 0)), 1,
                           static_cast<float>(std::abs(h) + 1), ink::kTeal);
            }
            c.AddOutline(ink::kOutline, 1.0f);
            break;
        case 3:  // a sound chip
            c.FillRect(3, 3, 10, 10, ink::kOutline);
            c.FillRect(4, 4, 8, 8, Rgb(70, 80, 110));
            for (int i = 0; i < 4; ++i) {
                c.FillRect(1, 4.0f + i * 2, 2, 1, kLight);
                c.FillRect(13, 4.0f + i * 2, 2, 1, kLight);
            }
            c.FillRect(6, 6, 4, 4, ink::kGold);
            break;
        case 4:  // a plug
            c.FillRect(5, 1, 2, 4, kLight);
            c.FillRect(9, 1, 2, 4, kLight);
            c.FillRect(3, 5, 10, 6, ink::kAmber);
            c.FillRect(7, 11, 2, 4, kLight);
            c.AddOutline(ink::kOutline, 1.0f);
            break;
        default:  // silence: a speaker struck through
            c.FillRect(2, 6, 4, 4, kShade);
            c.FillPolygon({{5, 6}, {10, 2}, {10, 14}, {5, 10}}, kShade);
            c.AddOutline(ink::kOutline, 1.0f);
            c.SetSamples(4);
            c.Line(2, 14, 14, 2, 2, ink::kCoral);
            break;
    }
    return c;
}

Canvas Pointer() {  // 63: an arrow with its tip in the top-left corner
    Canvas c = Blank();
    c.FillPolygon({{1, 1}, {1, 13}, {4, 10}, {6.5f, 15}, {8.5f, 14}, {6.5f, 9.5f}, {10.5f, 9.5f}}, ink::kWhite);
    c.AddOutline(ink::kOutline, 1.0f);
    return c;
}

}  // namespace

Sheet MakeIconSheet() {
    std::vector<Canvas> cells(64, Blank());
    cells[0] = SolidDiamond();
    cells[3] = KeyBox();
    cells[7] = GraphDot();
    cells[8] = Hat();
    cells[9] = Axis();
    cells[10] = Button();
    cells[11] = Screen(12, 9);
    cells[12] = Screen(15, 8);
    cells[13] = WindowIcon();
    cells[14] = FullScreen();
    for (int s = 0; s < 3; ++s) cells[18 + s] = OptionState(s);
    cells[21] = TrackEnd();
    cells[22] = TrackMiddle();
    cells[23] = Knob();
    for (int d = 0; d < 6; ++d) cells[24 + d] = Driver(d);
    cells[63] = Pointer();
    return Sheet{"icons", JoinCells(cells, 8, kCell, kCell, 8), kCell, kCell, 64, true};
}

}  // namespace gen
