#include "display/volume_slider.h"

#include <algorithm>
#include <string>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "display/frame_state.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace {

constexpr int kTrackEndIcon = 21, kTrackIcon = 22, kKnobIcon = 23;
constexpr int kMainSlot = 1;
constexpr int kTrackLength = 100;

}  // namespace

int VolumeSlider(int value, int x, int y, const std::string& label) {
    SetColourAlpha(80, 255, 80);
    SetScaleXY(3.1f, 1.5f);
    DrawImageBudgeted(iconsCrisp, x - 2, y, kTrackEndIcon, kMainSlot);
    DrawImageBudgeted(iconsCrisp, x + 48, y, kTrackIcon, kMainSlot);

    // A value off the track (a hand-edited Setup.ini) shows its knob at the nearer end.
    SetColourAlpha(255, 80, 80);
    SetScaleXY(1, 1.5f);
    DrawImageBudgeted(iconsCrisp, x + std::clamp(value, 0, kTrackLength) - 9, y, kKnobIcon, kMainSlot);

    SetColourAlpha(80, 180, 255);
    // The test is strict, so the pointer gives 1 to 99.
    if (PointerOver(x - 2, y - 4, kTrackLength, 24) && platform::MouseDown(1)) value = pointerX - (x - 2);

    SetScaleXY(1);
    platform::DrawText(float(x), float(y + 20), label + " : " + std::to_string(value));
    return value;
}
