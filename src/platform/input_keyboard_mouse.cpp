// Keyboard, typed characters, mouse buttons and the close request: the state
// that the event pump and the test harness write and the game polls.
#include <array>
#include <deque>
#include <utility>

#include "platform/input.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"

namespace platform {
namespace {

constexpr int kKeyCount = 256;
// Index 0 is unused, so a button number indexes the arrays directly.
constexpr int kMouseButtons = 4;  // 1..3 used

struct KeyboardMouse {
    std::array<bool, kKeyCount> held{};
    // This counts presses since the last KeyHit. KeyHit only checks for a count above zero, so
    // three presses still read as one hit.
    std::array<int, kKeyCount> hits{};
    std::deque<int> typed;
    std::array<bool, kMouseButtons> buttonHeld{};
    std::array<int, kMouseButtons> clicks{};
    bool closeRequested = false;
};

KeyboardMouse& State() {
    static KeyboardMouse state;
    return state;
}

// Code 0 and anything from 256 up are rejected, which keeps every array index in range.
bool ValidKey(int vk) { return vk >= 1 && vk < kKeyCount; }
bool ValidButton(int button) { return button >= 1 && button < kMouseButtons; }

// The generic Shift, Ctrl and Alt codes and their left and right keys.
struct SidedKey {
    int generic, left, right;
};
constexpr SidedKey kSidedKeys[] = {
    {key::Shift, key::LeftShift, key::RightShift},
    {key::Control, key::LeftControl, key::RightControl},
    {key::Alt, key::LeftAlt, key::RightAlt},
};

// Only the left and right codes match. The generic code gets null, so pressing 16 directly counts
// for 16 alone.
const SidedKey* SidesOf(int vk) {
    for (const SidedKey& key : kSidedKeys)
        if (vk == key.left || vk == key.right) return &key;
    return nullptr;
}

}  // namespace

namespace internal {

void PressKey(int vk) {
    if (!ValidKey(vk)) return;
    KeyboardMouse& s = State();
    if (const SidedKey* sided = SidesOf(vk)) {
        // LeftShift then RightShift gives Shift one hit, not two. The generic code's held flag is
        // never set here; KeyDown derives it instead.
        if (!s.held[sided->left] && !s.held[sided->right]) ++s.hits[sided->generic];
    }
    s.held[vk] = true;
    ++s.hits[vk];
}

void ReleaseKey(int vk) {
    // Hits are left as they are, so a press and release between two polls still reads as a hit.
    if (ValidKey(vk)) State().held[vk] = false;
}

void ReleaseAllKeys() { State().held.fill(false); }

void QueueTypedChar(int code) {
    // Zero and out-of-range codes are never queued, so a 0 from TakeTypedChar always means the
    // queue is empty.
    if (code > 0 && code <= 0x10FFFF) State().typed.push_back(code);
}

void PressMouseButton(int button) {
    if (!ValidButton(button)) return;
    State().buttonHeld[button] = true;
    ++State().clicks[button];
}

void ReleaseMouseButton(int button) {
    if (ValidButton(button)) State().buttonHeld[button] = false;
}

void SetCloseRequested(bool on) { State().closeRequested = on; }

void ResetInputState() { State() = KeyboardMouse{}; }

}  // namespace internal

bool KeyDown(int vk) {
    if (!ValidKey(vk)) return false;
    const KeyboardMouse& s = State();
    if (s.held[vk]) return true;
    // A generic code reads as down while either of its sides is down.
    for (const SidedKey& key : kSidedKeys)
        if (vk == key.generic) return s.held[key.left] || s.held[key.right];
    return false;
}

bool KeyHit(int vk) {
    if (!ValidKey(vk)) return false;
    int& hits = State().hits[vk];
    const bool hit = hits > 0;
    hits = 0;
    return hit;
}

void FlushKeys() {
    State().hits.fill(0);
    State().typed.clear();
}

int TakeTypedChar() {
    std::deque<int>& typed = State().typed;
    if (typed.empty()) return 0;
    const int code = typed.front();
    typed.pop_front();
    return code;
}

bool MouseDown(int button) { return ValidButton(button) && State().buttonHeld[button]; }

int MouseHits(int button) {
    if (!ValidButton(button)) return 0;
    // This returns the click count and clears it in one step.
    return std::exchange(State().clicks[button], 0);
}

bool CloseRequested() { return State().closeRequested; }

}  // namespace platform
