// The browser back-end's clock, date, exit, memory figures and yields. The
// clock is the page's monotonic one; every sleep gives the browser control
// for that long, so the page stays alive through every loop of the program.
#include <emscripten.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/internal.h"
#include "platform/system.h"
#include "platform/system_source.h"
#include "platform/web/web_yield.h"

namespace platform {

namespace {

bool yielded = false;
double yieldedMs = 0;  // time given to the browser since StartFrame

// A bare yield is a task posted through a message channel, which runs at
// once after the browser's own work. A real wait is a timer started from such
// a task: a timer started from a timer's own callback is stretched to 4 ms
// after a few in a row, which would turn the frame's 1 ms pacing sleeps into
// 4 ms ones and the frame rate into whatever that leaves.
EM_ASYNC_JS(void, heron_yield, (int ms), {
    if (!Module["heronChannel"]) {
        Module["heronChannel"] = new MessageChannel();
        Module["heronChannel"].port1.onmessage = () => { const go = Module["heronWake"]; Module["heronWake"] = null; if (go) go(); };
    }
    await new Promise(resolve => {
        Module["heronWake"] = ms > 0 ? () => setTimeout(resolve, ms) : resolve;
        Module["heronChannel"].port2.postMessage(0);
    });
});

EM_ASYNC_JS(void, heron_wait_refresh, (), {
    await new Promise(resolve => requestAnimationFrame(() => resolve()));
});

// The display's refresh interval, measured once from the first call over a
// dozen animation frames; 0 until then. A busy page skips refreshes, so the
// short intervals tell (the second shortest, in case one came early).
EM_JS(double, heron_refresh_ms, (), {
    if (Module["heronRefreshMs"] !== undefined) return Module["heronRefreshMs"];
    Module["heronRefreshMs"] = 0;
    const deltas = [];
    let last = 0;
    const step = (now) => {
        if (last) deltas.push(now - last);
        last = now;
        if (deltas.length < 12) return requestAnimationFrame(step);
        deltas.sort((a, b) => a - b);
        Module["heronRefreshMs"] = deltas[1];
    };
    requestAnimationFrame(step);
    return 0;
});

// The page's clock counts from the page's opening; the program's from its
// first look at the clock, early in start-up.
double ProgramStartMs() {
    static const double start = emscripten_get_now();
    return start;
}

}  // namespace

namespace web {

void YieldFor(int ms) {
    yielded = true;
    const double before = emscripten_get_now();
    heron_yield(ms < 0 ? 0 : ms);
    yieldedMs += emscripten_get_now() - before;
}
void YieldNow() { YieldFor(0); }
void YieldUntilNextRefresh() {
    yielded = true;
    heron_wait_refresh();
}
bool RefreshPacesFrames() {
    const double refreshMs = heron_refresh_ms();
    return refreshMs == 0 || refreshMs > 14.0;
}
bool YieldedSincePresent() { return yielded; }
double YieldedMsSinceStartFrame() { return yieldedMs; }
void StartFrame() {
    yielded = false;
    yieldedMs = 0;
}

}  // namespace web

namespace internal {

uint32_t SystemSource::MilliSecs() {
    return static_cast<uint32_t>(uint64_t(emscripten_get_now() - ProgramStartMs()));
}

void SystemSource::Sleep(int ms) { web::YieldFor(ms); }

LocalDateTime SystemSource::Now() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return {};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec};
}

// A page cannot close its own tab: the program ends and the page says so.
void SystemSource::Exit(int code) {
    EM_ASM({ if (Module["heronEnded"]) Module["heronEnded"]($0); }, code);
    emscripten_force_exit(code);
    std::exit(code);
}


}  // namespace internal

uint32_t LoadingShownBeforeStartMs() { return static_cast<uint32_t>(ProgramStartMs()); }

long long ReclaimMemory() { return 0; }
long long MemoryInUse() { return (long long)mallinfo().uordblks; }
void LowerThisThreadsPriority() {}

}  // namespace platform
