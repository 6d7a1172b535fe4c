#include "platform/system_source.h"

#include <cstdlib>

#include "platform/input.h"

namespace platform {

namespace internal {

namespace {
SystemSource realMachine;
SystemSource* current = &realMachine;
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
