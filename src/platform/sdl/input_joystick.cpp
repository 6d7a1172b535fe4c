// Up to four joysticks: the real ones opened at first use, or fake ones a
// test has set, which then replace the real ones.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/input.h"
#include "platform/input_state.h"

namespace platform {
namespace {

// The cap on both opened and faked joysticks.
constexpr int kMaxJoysticks = 4;
constexpr int kAxes = 6;

// hat uses HatTurn's scale, with -1 meaning centred. buttons is sized once by SetFakeJoysticks.
struct FakeJoystick {
    std::array<float, kAxes> axes{};
    float hat = -1;
    std::vector<bool> buttons;
};

// One shared instance from State. real and fake are never consulted together: any fake hides every
// real joystick.
struct Joysticks {
    bool opened = false;
    std::vector<SDL_Joystick*> real;
    std::vector<FakeJoystick> fake;
};

Joysticks& State() {
    static Joysticks state;
    return state;
}

// On the first call, this starts SDL's joystick subsystem and opens devices. A device that fails
// to open is skipped, so indexes stay compact: with six devices and device 1 failing, indexes 0 to
// 3 are devices 0, 2, 3 and 4.
Joysticks& Opened() {
    Joysticks& s = State();
    if (s.opened) return s;
    s.opened = true;
    // opened is already set, so a failed init is not retried, and the real list stays empty.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return s;
    const int found = SDL_NumJoysticks();
    for (int i = 0; i < found && static_cast<int>(s.real.size()) < kMaxJoysticks; ++i)
        if (SDL_Joystick* joystick = SDL_JoystickOpen(i)) s.real.push_back(joystick);
    return s;
}

bool UsingFakes() { return !State().fake.empty(); }

FakeJoystick* Fake(int index) {
    std::vector<FakeJoystick>& fake = State().fake;
    return index >= 0 && index < static_cast<int>(fake.size()) ? &fake[index] : nullptr;
}

SDL_Joystick* Real(int index) {
    // Returns before Opened, so real devices are not opened while fakes are in use.
    if (UsingFakes()) return nullptr;
    std::vector<SDL_Joystick*>& real = Opened().real;
    return index >= 0 && index < static_cast<int>(real.size()) ? real[index] : nullptr;
}

// The hat's direction as a fraction of a clockwise turn from up, -1 centred.
float HatTurn(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0.0f;
        case SDL_HAT_RIGHTUP: return 0.125f;
        case SDL_HAT_RIGHT: return 0.25f;
        case SDL_HAT_RIGHTDOWN: return 0.375f;
        case SDL_HAT_DOWN: return 0.5f;
        case SDL_HAT_LEFTDOWN: return 0.625f;
        case SDL_HAT_LEFT: return 0.75f;
        case SDL_HAT_LEFTUP: return 0.875f;
        default: return -1.0f;
    }
}

}  // namespace

namespace internal {

void SetFakeJoysticks(int count, int buttons) {
    count = std::clamp(count, 0, kMaxJoysticks);
    // The count is clamped to 0 through 4, and negative button counts become 0.
    // SetFakeJoysticks(7, 12) gives four fakes with twelve released buttons each. A count of 0
    // brings the real joysticks back.
    State().fake.assign(count, FakeJoystick{{}, -1, std::vector<bool>(std::max(buttons, 0), false)});
}

void SetFakeJoystickAxis(int index, int axis, float value) {
    // Out-of-range indexes or axes are ignored, and values are clamped to -1 to 1.
    if (FakeJoystick* fake = Fake(index); fake && axis >= 0 && axis < kAxes)
        fake->axes[axis] = std::clamp(value, -1.0f, 1.0f);
}

void SetFakeJoystickHat(int index, float hat) {
    // The hat is stored as given, with no range check.
    if (FakeJoystick* fake = Fake(index)) fake->hat = hat;
}

void SetFakeJoystickButton(int index, int button, bool down) {
    FakeJoystick* fake = Fake(index);
    if (fake && button >= 0 && button < static_cast<int>(fake->buttons.size())) fake->buttons[button] = down;
}

}  // namespace internal

int JoystickCount() {
    return UsingFakes() ? static_cast<int>(State().fake.size()) : static_cast<int>(Opened().real.size());
}

std::string JoystickName(int index) {
    // Names are 1-based, so index 0 is "Test Joystick 1".
    if (Fake(index)) return "Test Joystick " + std::to_string(index + 1);
    SDL_Joystick* joystick = Real(index);
    const char* name = joystick ? SDL_JoystickName(joystick) : nullptr;
    return name ? name : "";
}

int JoystickButtonCount(int index) {
    if (const FakeJoystick* fake = Fake(index)) return static_cast<int>(fake->buttons.size());
    SDL_Joystick* joystick = Real(index);
    return joystick ? std::max(SDL_JoystickNumButtons(joystick), 0) : 0;
}

// The game's axes X, Y, Z, R, U, V are SDL's axes 0 to 5 in that order.
float JoystickAxis(int index, JoyAxis axis) {
    // Any axis outside X to V reads as 0 for both fake and real joysticks.
    if (axis < kAxisX || axis > kAxisV) return 0;
    if (const FakeJoystick* fake = Fake(index)) return fake->axes[axis];
    SDL_Joystick* joystick = Real(index);
    if (!joystick || axis >= SDL_JoystickNumAxes(joystick)) return 0;
    // SDL's raw range is -32768 to 32767. Dividing by 32767 gives slightly below -1 at the low
    // end, so the clamp maps -32768 to -1.
    return std::clamp(SDL_JoystickGetAxis(joystick, axis) / 32767.0f, -1.0f, 1.0f);
}

float JoystickHat(int index) {
    if (const FakeJoystick* fake = Fake(index)) return fake->hat;
    SDL_Joystick* joystick = Real(index);
    // Only the first hat is read. With no joystick or no hat, this returns -1, the same as
    // centred.
    if (!joystick || SDL_JoystickNumHats(joystick) < 1) return -1;
    return HatTurn(SDL_JoystickGetHat(joystick, 0));
}

bool JoystickButtonDown(int index, int button) {
    // Out-of-range buttons read as up, for fakes and real joysticks alike.
    if (const FakeJoystick* fake = Fake(index))
        return button >= 0 && button < static_cast<int>(fake->buttons.size()) && fake->buttons[button];
    SDL_Joystick* joystick = Real(index);
    return joystick && button >= 0 && button < SDL_JoystickNumButtons(joystick) &&
           SDL_JoystickGetButton(joystick, button) != 0;
}

}  // namespace platform
