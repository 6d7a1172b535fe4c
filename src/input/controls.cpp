#include "input/controls.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/key_codes.h"

std::array<int, 101> ControlTable{};
std::array<JoystickInfo, 5> joystickInfo{};
int joystickCount = 0;

namespace {

constexpr int kMaxJoysticks = 4;
constexpr float kAxisThreshold = 0.3f;
constexpr int kFirstJoystickCode = 300;
constexpr int kEndJoystickCodes = 500;
constexpr int kHatUp = 20, kHatLeft = 23, kHatRight = 25, kHatDown = 28;
constexpr int kFirstButton = 30;
constexpr int kScannedButtons = 19;  // the scan captures buttons 0 to 18 only

// The input layer answers for the combined Shift, Ctrl and Alt codes 16 to 18
// while either side is down. A binding names the key the player pressed, so
// the scan passes over the combined codes and finds LShift ... RAlt instead.
bool CombinedModifier(int code) { return code >= key::Shift && code <= key::Alt; }

// Axis sub-codes come in minus/plus pairs: pair p is sub-codes 2p and 2p + 1.
struct AxisPair {
    platform::JoyAxis axis;
    float JoystickInfo::*rest;
};
constexpr AxisPair kAxisPairs[] = {
    {platform::kAxisY, &JoystickInfo::restY}, {platform::kAxisX, &JoystickInfo::restX},
    {platform::kAxisZ, &JoystickInfo::restZ}, {platform::kAxisU, &JoystickInfo::restU},
    {platform::kAxisV, &JoystickInfo::restV}, {platform::kAxisR, &JoystickInfo::restR},
};
constexpr int kAxisSubCodes = 2 * static_cast<int>(std::size(kAxisPairs));

// -1 for the minus direction, +1 for the plus direction, 0 near the rest position.
int AxisDirection(int joystick, const AxisPair& pair) {
    const float reading = platform::JoystickAxis(joystick - 1, pair.axis);
    const float rest = joystickInfo[joystick].*pair.rest;
    if (reading < rest - kAxisThreshold) return -1;
    if (reading > rest + kAxisThreshold) return 1;
    return 0;
}

// The hat windows overlap, so a diagonal reads as both neighbouring directions.
bool HatPressed(float h, int subCode) {
    switch (subCode) {
        case kHatUp: return (h > 0.8f || h < 0.2f) && h >= 0;
        case kHatRight: return h > 0.1f && h < 0.4f;
        case kHatDown: return h > 0.3f && h < 0.7f;
        case kHatLeft: return h > 0.6f && h < 0.9f;
        default: return false;
    }
}

bool JoystickSubCodeDown(int joystick, int subCode) {
    if (subCode < kAxisSubCodes) {
        const int wanted = subCode % 2 == 0 ? -1 : 1;
        return AxisDirection(joystick, kAxisPairs[subCode / 2]) == wanted;
    }
    if (subCode >= kFirstButton) return platform::JoystickButtonDown(joystick - 1, subCode - kFirstButton);
    if (joystickInfo[joystick].hatCentred != 1) return false;
    return HatPressed(platform::JoystickHat(joystick - 1), subCode);
}

// The scan only captures the four exact hat positions, not the diagonals.
int ScanHat(int joystick) {
    const float h = platform::JoystickHat(joystick - 1);
    if (h == 0.0f) return kHatUp;
    if (h == 0.25f) return kHatRight;
    if (h == 0.5f) return kHatDown;
    if (h == 0.75f) return kHatLeft;
    return 0;
}

int ScanJoystick(int joystick) {
    const int base = 250 + 50 * joystick;
    for (int pair = 0; pair < static_cast<int>(std::size(kAxisPairs)); ++pair) {
        const int direction = AxisDirection(joystick, kAxisPairs[pair]);
        if (direction < 0) return base + 2 * pair;
        if (direction > 0) return base + 2 * pair + 1;
    }
    if (joystickInfo[joystick].hatCentred == 1) {
        if (const int hat = ScanHat(joystick)) return base + hat;
    }
    const int buttons = std::min(joystickInfo[joystick].buttonCount, kScannedButtons);
    for (int b = 0; b < buttons; ++b) {
        if (platform::JoystickButtonDown(joystick - 1, b)) return base + kFirstButton + b;
    }
    return 0;
}

}  // namespace

void InitControls() {
    joystickInfo = {};
    joystickCount = std::clamp(platform::JoystickCount(), 0, kMaxJoysticks);
    for (int j = 1; j <= joystickCount; ++j) {
        JoystickInfo& info = joystickInfo[j];
        const int index = j - 1;
        info.buttonCount = platform::JoystickButtonCount(index);
        info.name = platform::JoystickName(index);
        info.restX = platform::JoystickAxis(index, platform::kAxisX);
        info.restY = platform::JoystickAxis(index, platform::kAxisY);
        info.restZ = platform::JoystickAxis(index, platform::kAxisZ);
        info.restU = platform::JoystickAxis(index, platform::kAxisU);
        info.restV = platform::JoystickAxis(index, platform::kAxisV);
        info.restR = platform::JoystickAxis(index, platform::kAxisR);
        info.enabled = 1;
        info.hatCentred = platform::JoystickHat(index) == -1.0f ? 1 : 0;
    }
    SetDefaultControls();
}

void SetDefaultControls() {
    ControlTable.fill(0);
    ControlTable[action::Up] = key::Up;
    ControlTable[action::Left] = key::Left;
    ControlTable[action::Right] = key::Right;
    ControlTable[action::Down] = key::Down;
    ControlTable[action::Button1] = key::Z;
    ControlTable[action::Button2] = key::X;
    ControlTable[action::Button3] = key::C;
    ControlTable[action::Button4] = key::V;
}

void ResetControls() {
    joystickInfo = {};
    joystickCount = 0;
    SetDefaultControls();
}

bool ControlDown(int actionNumber, int player) {
    const int slot = (player - 1) * 20 + actionNumber;
    if (slot < 0 || slot >= static_cast<int>(ControlTable.size())) return false;
    return ControlCodeDown(ControlTable[slot]);
}

bool ControlCodeDown(int code) {
    if (code >= 10 && code <= 254 && platform::KeyDown(code)) return true;
    if (code < kFirstJoystickCode || code >= kEndJoystickCodes) return false;
    const int joystick = code / 50 - 5;
    if (joystick > joystickCount || joystickInfo[joystick].enabled != 1) return false;
    return JoystickSubCodeDown(joystick, code % 50);
}

int ScanControls() {
    // The frame routine's keys (F9 GIF, F11 screenshot, F12 overlay) are never
    // a control, or one press would do two things.
    if (platform::KeyDown(key::F9) || platform::KeyDown(key::F11) || platform::KeyDown(key::F12)) return 0;
    for (int key = 1; key <= 255; ++key) {
        if (!CombinedModifier(key) && platform::KeyDown(key)) return key;
    }
    for (int j = 1; j <= joystickCount; ++j) {
        if (joystickInfo[j].enabled != 1) continue;
        if (const int code = ScanJoystick(j)) return code;
    }
    return 0;
}
