// What happens after every presented frame besides showing it.
#include "platform/harness_state.h"
#include "platform/input.h"
#include "platform/internal.h"

namespace platform::internal {

void OnPresent() {
    HarnessState& harness = Harness();
    ++harness.presentCount;
    if (harness.manualClock) harness.manualMs += harness.frameCostMs;
    if (harness.frameHook) {
        // A copy, so a hook that replaces itself is not destroyed mid-call.
        const auto hook = harness.frameHook;
        hook(harness.presentCount);
    }
    PumpEvents();
}

}  // namespace platform::internal
