// The real machine's millisecond counter, sleeps, date and exit, and the
// console a GUI program answers on. Windows
// sleeps in steps of its timer period, 15.6 ms unless asked: the program asks
// for 1 ms while it runs, or the 60-frame pace could not hold.
#include <windows.h>
#include <timeapi.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/system_source.h"

namespace platform::internal {
namespace {

struct FineTimer {
    LARGE_INTEGER frequency{}, start{};
    FineTimer() {
        timeBeginPeriod(1);
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
    }
    ~FineTimer() { timeEndPeriod(1); }
};

// Made when the program starts, so the first sleep is already fine.
const FineTimer timer;

// The games are GUI programs, so Windows gives them no console; started from
// one (for --help or --version) they write to the console that started them.
// Wine and redirected output already hand over working handles: those stay.
// This file is in every program (the clock is), so it runs before main.
bool AttachParentConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE) return false;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    std::FILE* ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
    freopen_s(&ignored, "CONOUT$", "w", stderr);
    return true;
}
[[maybe_unused]] const bool attachedToConsole = AttachParentConsole();

}  // namespace

uint32_t SystemSource::MilliSecs() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const long long ticks = now.QuadPart - timer.start.QuadPart;
    const long long perSecond = timer.frequency.QuadPart > 0 ? timer.frequency.QuadPart : 1000;
    return static_cast<uint32_t>(ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond);
}

void SystemSource::Sleep(int ms) {
    if (ms > 0) ::Sleep(DWORD(ms));
}

LocalDateTime SystemSource::Now() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

void SystemSource::Exit(int code) { std::exit(code); }

}  // namespace platform::internal

uint32_t platform::LoadingShownBeforeStartMs() { return 0; }
