#include "platform/system_source.h"

#include <cstdlib>

#include "platform/input.h"

namespace platform {

namespace internal {

namespace {

SystemSource realMachine;
SystemSource* current = &realMachine;

// The stepped clock: the real machine in everything but time.
class SteppedSource : public SystemSource {
public:
    uint32_t MilliSecs() override { return nowMs; }
    void Sleep(int ms) override { nowMs += static_cast<uint32_t>(ms); }
    uint32_t nowMs = 0;
};
SteppedSource stepped;

}  // namespace

SystemSource& Source() { return *current; }

void UseSource(SystemSource* source) { current = source != nullptr ? source : &realMachine; }

}  // namespace internal

uint32_t MilliSecs() { return internal::Source().MilliSecs(); }

void SleepMs(int ms) {
    internal::Source().Sleep(ms < 0 ? 0 : ms);
    PumpEvents();
}

void IdleSleepMs(int ms) {
    internal::Source().IdleSleep(ms < 0 ? 0 : ms);
    PumpEvents();
}

void UseSteppedClock(uint32_t startMs) {
    internal::stepped.nowMs = startMs;
    internal::UseSource(&internal::stepped);
}

void StepClock(uint32_t ms) { internal::stepped.nowMs += ms; }

LocalDateTime LocalNow() { return internal::Source().Now(); }

void ExitProcess(int code) {
    internal::Source().Exit(code);
    std::abort();  // never reached: every source ends the process or throws
}

namespace internal {

void OnPresent() {
    Source().AfterPresent();
    PumpEvents();
}

}  // namespace internal

}  // namespace platform
