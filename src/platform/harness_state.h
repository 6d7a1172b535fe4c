#pragma once
// The harness settings the clock, the date, the frame and the process exit
// consult. Nothing outside src/platform/ includes this.
#include <cstdint>
#include <functional>

#include "platform/system.h"

namespace platform::internal {

struct HarnessState {
    bool manualClock = false;
    uint32_t manualMs = 0;
    uint32_t frameCostMs = 0;
    std::function<void(long long)> frameHook;
    std::function<void(uint32_t)> sleepHook;
    long long presentCount = 0;
    bool fixedDate = false;
    LocalDateTime date;
    bool throwOnExit = false;
};

HarnessState& Harness();

}  // namespace platform::internal
