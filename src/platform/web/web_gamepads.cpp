// Up to four gamepads through the page's Gamepad API, or fake ones a test
// has set, which then replace them. The browser names its axes and buttons
// in its standard layout; the game's axes X, Y, Z, R, U, V are the pad's
// axes 0 to 5, and its hat is the pad's direction buttons (12 to 15).
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/input.h"
#include "platform/input_state.h"

namespace platform {

namespace {

// Caps both kinds of pad: SetFakeJoysticks clamps its count to it, and Pads stops collecting after
// this many connected pads.
constexpr int kMaxJoysticks = 4;
constexpr int kAxes = 6;

// The hat defaults to -1, the same value JoystickHat reports for a real pad with no direction
// pressed; the button count is fixed by SetFakeJoysticks.
struct FakeJoystick {
    std::array<float, kAxes> axes{};
    float hat = -1;
    std::vector<bool> buttons;
};

// Whether this list is empty decides, for every query below, whether fakes or the browser's pads
// answer.
std::vector<FakeJoystick>& Fakes() {
    static std::vector<FakeJoystick> fakes;
    return fakes;
}

// Null for any index outside the fakes, including when none are set, so callers fall through to
// the real pads.
FakeJoystick* Fake(int index) {
    return index >= 0 && index < int(Fakes().size()) ? &Fakes()[size_t(index)] : nullptr;
}

// The connected pads as the browser reports them now, in their slots' order.
std::vector<EmscriptenGamepadEvent> Pads() {
    std::vector<EmscriptenGamepadEvent> pads;
    // If sampling fails the list is empty, so the count is 0 and every query returns its default.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return pads;
    const int slots = emscripten_get_num_gamepads();
    // Disconnected slots are skipped, so indexes count connected pads only: with slot 0 empty and
    // slot 1 connected, index 0 is slot 1.
    for (int i = 0; i < slots && int(pads.size()) < kMaxJoysticks; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected) pads.push_back(pad);
    }
    return pads;
}

// Refuses whenever any fake exists, even for an index past the fakes, and samples afresh on each
// call.
bool Real(int index, EmscriptenGamepadEvent& pad) {
    if (!Fakes().empty() || index < 0) return false;
    const std::vector<EmscriptenGamepadEvent> pads = Pads();
    if (index >= int(pads.size())) return false;
    pad = pads[size_t(index)];
    return true;
}

// Bounded by both the pad's own button count and the 64 entries of digitalButton.
bool Pressed(const EmscriptenGamepadEvent& pad, int button) {
    return button >= 0 && button < pad.numButtons && button < 64 && pad.digitalButton[button];
}

}  // namespace

namespace internal {

// A count of 0 clears the fakes and hands every query back to the real pads; each call resets all
// axes to 0 and hats to -1.
void SetFakeJoysticks(int count, int buttons) {
    count = std::clamp(count, 0, kMaxJoysticks);
    Fakes().assign(size_t(count), FakeJoystick{{}, -1, std::vector<bool>(size_t(std::max(buttons, 0)), false)});
}

void SetFakeJoystickAxis(int index, int axis, float value) {
    // Out-of-range indexes or axes are ignored; values are clamped, so 1.5 is stored as 1.
    if (FakeJoystick* fake = Fake(index); fake && axis >= 0 && axis < kAxes)
        fake->axes[size_t(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void SetFakeJoystickHat(int index, float hat) {
    if (FakeJoystick* fake = Fake(index)) fake->hat = hat;
}

void SetFakeJoystickButton(int index, int button, bool down) {
    FakeJoystick* fake = Fake(index);
    if (fake && button >= 0 && button < int(fake->buttons.size())) fake->buttons[size_t(button)] = down;
}

}  // namespace internal

int JoystickCount() { return Fakes().empty() ? int(Pads().size()) : int(Fakes().size()); }

std::string JoystickName(int index) {
    if (Fake(index)) return "Test Joystick " + std::to_string(index + 1);
    EmscriptenGamepadEvent pad;
    return Real(index, pad) ? std::string(pad.id) : std::string();
}

int JoystickButtonCount(int index) {
    if (const FakeJoystick* fake = Fake(index)) return int(fake->buttons.size());
    EmscriptenGamepadEvent pad;
    // Clamped to 64 to match the limit Pressed reads up to.
    return Real(index, pad) ? std::clamp(pad.numButtons, 0, 64) : 0;
}

float JoystickAxis(int index, JoyAxis axis) {
    if (axis < kAxisX || axis > kAxisV) return 0;
    if (const FakeJoystick* fake = Fake(index)) return fake->axes[size_t(axis)];
    EmscriptenGamepadEvent pad;
    // A pad reporting fewer axes than asked for reads 0 on the missing ones.
    if (!Real(index, pad) || axis >= pad.numAxes) return 0;
    return std::clamp(float(pad.axis[axis]), -1.0f, 1.0f);
}

float JoystickHat(int index) {
    if (const FakeJoystick* fake = Fake(index)) return fake->hat;
    EmscriptenGamepadEvent pad;
    // Without buttons 12 to 15 there is no direction pad, so the hat is centred (-1).
    if (!Real(index, pad) || pad.numButtons < 16) return -1;
    const bool up = Pressed(pad, 12), down = Pressed(pad, 13), left = Pressed(pad, 14), right = Pressed(pad, 15);
    // Fractions of a turn clockwise from up, with diagonals tested first: up+right gives 0.125,
    // and up+down alone falls to the plain up test and gives 0.
    if (up && right) return 0.125f;
    if (down && right) return 0.375f;
    if (down && left) return 0.625f;
    if (up && left) return 0.875f;
    if (up) return 0.0f;
    if (right) return 0.25f;
    if (down) return 0.5f;
    if (left) return 0.75f;
    return -1;
}

bool JoystickButtonDown(int index, int button) {
    if (const FakeJoystick* fake = Fake(index))
        return button >= 0 && button < int(fake->buttons.size()) && fake->buttons[size_t(button)];
    EmscriptenGamepadEvent pad;
    return Real(index, pad) && Pressed(pad, button);
}

}  // namespace platform
