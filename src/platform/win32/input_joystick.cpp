// Up to four joysticks through winmm's joystick calls, or fake ones a test
// has set, which then replace the real ones. Each is read once per call; a
// joystick unplugged reads as centred with nothing pressed.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/input_state.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr int kMaxJoysticks = 4;
constexpr int kAxes = 6;

struct FakeJoystick {
    std::array<float, kAxes> axes{};
    float hat = -1;
    std::vector<bool> buttons;
};

// id is winmm's device number, which skips slots that failed to open, while the index callers pass
// counts only the joysticks kept.
struct RealJoystick {
    UINT id = 0;
    JOYCAPSW caps{};
};

// Real joysticks are listed once; any non-empty fake list hides them all.
struct Joysticks {
    bool opened = false;
    std::vector<RealJoystick> real;
    std::vector<FakeJoystick> fake;
};

Joysticks& State() {
    static Joysticks state;
    return state;
}

// The joysticks plugged in at first use, in winmm's order.
Joysticks& Opened() {
    // Only the first call probes, so a joystick plugged in later is never seen. A slot is kept
    // only if both its position and its capabilities can be read, and at most four are kept.
    Joysticks& s = State();
    if (s.opened) return s;
    s.opened = true;
    const UINT slots = joyGetNumDevs();
    for (UINT id = 0; id < slots && int(s.real.size()) < kMaxJoysticks; ++id) {
        RealJoystick joystick;
        joystick.id = id;
        JOYINFOEX info{};
        info.dwSize = sizeof info;
        info.dwFlags = JOY_RETURNALL;
        if (joyGetPosEx(id, &info) != JOYERR_NOERROR) continue;
        if (joyGetDevCapsW(id, &joystick.caps, sizeof joystick.caps) != JOYERR_NOERROR) continue;
        s.real.push_back(joystick);
    }
    return s;
}

bool UsingFakes() { return !State().fake.empty(); }

FakeJoystick* Fake(int index) {
    std::vector<FakeJoystick>& fake = State().fake;
    return index >= 0 && index < int(fake.size()) ? &fake[size_t(index)] : nullptr;
}

const RealJoystick* Real(int index) {
    // While fakes are set, no real joystick answers, even at an index past the fakes.
    if (UsingFakes()) return nullptr;
    const std::vector<RealJoystick>& real = Opened().real;
    return index >= 0 && index < int(real.size()) ? &real[size_t(index)] : nullptr;
}

// Fills a fresh JOYINFOEX asking for every field; returns false when the device cannot be read.
bool Read(const RealJoystick& joystick, JOYINFOEX& info) {
    info = JOYINFOEX{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    return joyGetPosEx(joystick.id, &info) == JOYERR_NOERROR;
}

// A reading between the axis's limits as -1..1.
float Scaled(DWORD value, UINT low, UINT high) {
    // An axis with an empty or reversed range reads as centred. For limits 0 and 65535 the middle
    // is 32767.5, so 0 gives -1 and 65535 gives 1.
    if (high <= low) return 0;
    const float middle = (float(low) + float(high)) / 2;
    return std::clamp((float(value) - middle) / ((float(high) - float(low)) / 2), -1.0f, 1.0f);
}

}  // namespace

namespace internal {

void SetFakeJoysticks(int count, int buttons) {
    count = std::clamp(count, 0, kMaxJoysticks);
    // Each fake starts centred, with its hat at -1 and every button up. A count of 0 removes the
    // fakes and brings the real joysticks back.
    State().fake.assign(size_t(count), FakeJoystick{{}, -1, std::vector<bool>(size_t(std::max(buttons, 0)), false)});
}

void SetFakeJoystickAxis(int index, int axis, float value) {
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

int JoystickCount() { return UsingFakes() ? int(State().fake.size()) : int(Opened().real.size()); }

std::string JoystickName(int index) {
    if (Fake(index)) return "Test Joystick " + std::to_string(index + 1);
    const RealJoystick* joystick = Real(index);
    return joystick ? win32::Utf8(joystick->caps.szPname) : "";
}

int JoystickButtonCount(int index) {
    if (const FakeJoystick* fake = Fake(index)) return int(fake->buttons.size());
    const RealJoystick* joystick = Real(index);
    // winmm reports buttons as a 32-bit mask, so at most 32 are counted.
    return joystick ? int(std::min<UINT>(joystick->caps.wNumButtons, 32)) : 0;
}

// The game's axes X, Y, Z, R, U, V are winmm's by the same names.
float JoystickAxis(int index, JoyAxis axis) {
    if (axis < kAxisX || axis > kAxisV) return 0;
    if (const FakeJoystick* fake = Fake(index)) return fake->axes[size_t(axis)];
    const RealJoystick* joystick = Real(index);
    JOYINFOEX info;
    if (!joystick || !Read(*joystick, info)) return 0;
    const JOYCAPSW& c = joystick->caps;
    // An axis numbered at or past the device's axis count reads 0; on a two-axis stick, Z reads 0.
    if (axis >= int(c.wNumAxes)) return 0;
    switch (axis) {
        case kAxisX: return Scaled(info.dwXpos, c.wXmin, c.wXmax);
        case kAxisY: return Scaled(info.dwYpos, c.wYmin, c.wYmax);
        case kAxisZ: return Scaled(info.dwZpos, c.wZmin, c.wZmax);
        case kAxisR: return Scaled(info.dwRpos, c.wRmin, c.wRmax);
        case kAxisU: return Scaled(info.dwUpos, c.wUmin, c.wUmax);
        case kAxisV: return Scaled(info.dwVpos, c.wVmin, c.wVmax);
    }
    return 0;
}

// winmm gives the point of view in hundredths of a degree clockwise from up.
float JoystickHat(int index) {
    if (const FakeJoystick* fake = Fake(index)) return fake->hat;
    const RealJoystick* joystick = Real(index);
    JOYINFOEX info;
    if (!joystick || !(joystick->caps.wCaps & JOYCAPS_HASPOV) || !Read(*joystick, info)) return -1;
    // Centred or out-of-range readings give -1; otherwise a fraction of a full turn, so 9000 gives
    // 0.25.
    if (info.dwPOV == JOY_POVCENTERED || info.dwPOV >= 36000) return -1;
    return float(info.dwPOV) / 36000.0f;
}

bool JoystickButtonDown(int index, int button) {
    if (const FakeJoystick* fake = Fake(index))
        return button >= 0 && button < int(fake->buttons.size()) && fake->buttons[size_t(button)];
    const RealJoystick* joystick = Real(index);
    JOYINFOEX info;
    // The count check keeps the shift below under 32.
    if (!joystick || button < 0 || button >= JoystickButtonCount(index) || !Read(*joystick, info)) return false;
    return (info.dwButtons >> button) & 1u;
}

}  // namespace platform
