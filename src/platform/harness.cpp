/*
 * Lets a test drive the platform layer by hand. The clock, date, frame cost, hook and exit
 * settings live in one HarnessState, and key, mouse, close and joystick changes go to the same
 * internal input writers the event pump uses. Harness() keeps that state in a function-local
 * static, so it lasts for the whole program. Reset puts every part back to its defaults.
 */
#include "platform/harness.h"

#include "platform/harness_state.h"
#include "platform/input_state.h"
#include "platform/internal.h"

namespace platform {

namespace internal {

// The static is built on the first call, and C++ makes that first construction thread-safe.
HarnessState& Harness() {
    static HarnessState state;
    return state;
}

}  // namespace internal

namespace harness {

using internal::Harness;

void UseManualClock(uint32_t startMs) {
    Harness().manualClock = true;
    Harness().manualMs = startMs;
}

void UseRealClock() { Harness().manualClock = false; }

// This adds even while the real clock is in use, and the sum wraps modulo 2^32: 4294967290 plus 10
// gives 4.
void AdvanceClock(uint32_t ms) { Harness().manualMs += ms; }

void SetFrameCost(uint32_t ms) { Harness().frameCostMs = ms; }

void SetFrameHook(std::function<void(long long frame)> hook) { Harness().frameHook = std::move(hook); }

long long PresentCount() { return Harness().presentCount; }

void SetSleepHook(std::function<void(uint32_t nowMs)> hook) { Harness().sleepHook = std::move(hook); }

void SetKey(int vk, bool down) {
    if (down)
        internal::PressKey(vk);
    else
        internal::ReleaseKey(vk);
}

void ReleaseAllKeys() { internal::ReleaseAllKeys(); }

// Each byte is queued as its own code 0..255. Reading it as unsigned char keeps bytes above 127
// positive, so QueueTypedChar does not drop them. Zero bytes are still dropped there.
void TypeText(const std::string& latin1) {
    for (unsigned char c : latin1) internal::QueueTypedChar(c);
}

void SetMouseButton(int button, bool down) {
    if (down)
        internal::PressMouseButton(button);
    else
        internal::ReleaseMouseButton(button);
}

void RequestClose(bool on) { internal::SetCloseRequested(on); }

void SetFakeJoysticks(int count, int buttons) { internal::SetFakeJoysticks(count, buttons); }
void SetJoystickAxis(int index, int axis, float value) { internal::SetFakeJoystickAxis(index, axis, value); }
void SetJoystickHat(int index, float hat) { internal::SetFakeJoystickHat(index, hat); }
void SetJoystickButton(int index, int button, bool down) {
    internal::SetFakeJoystickButton(index, button, down);
}

void SetFixedDateTime(const LocalDateTime& when) {
    Harness().fixedDate = true;
    Harness().date = when;
}

void UseRealDateTime() { Harness().fixedDate = false; }

void ThrowOnExit(bool on) { Harness().throwOnExit = on; }

// Assigning a fresh HarnessState also drops both hooks and zeroes the present count. A fake
// joystick count of 0 hands control back to the real joysticks.
void Reset() {
    Harness() = internal::HarnessState{};
    internal::ResetInputState();
    internal::SetFakeJoysticks(0, 0);
    internal::ResetPointerScript();
}

}  // namespace harness
}  // namespace platform
