// The millisecond counter and sleeping, on SDL's clock or on the test
// harness's manual clock.
#include <SDL.h>

#include "platform/harness_state.h"
#include "platform/input.h"
#include "platform/system.h"

namespace platform {

uint32_t MilliSecs() {
    const internal::HarnessState& harness = internal::Harness();
    if (harness.manualClock) return harness.manualMs;
    return static_cast<uint32_t>(SDL_GetTicks64());
}

void SleepMs(int ms) {
    if (ms < 0) ms = 0;
    internal::HarnessState& harness = internal::Harness();
    if (harness.manualClock) {
        harness.manualMs += static_cast<uint32_t>(ms);
        if (harness.sleepHook) harness.sleepHook(harness.manualMs);
    } else
        SDL_Delay(static_cast<Uint32>(ms));
    PumpEvents();
}

}  // namespace platform
