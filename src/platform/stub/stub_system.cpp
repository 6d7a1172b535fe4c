// The stub back-end's clock, date, exit, memory figures and network, through
// the C++ standard library alone. There is no network: every connection fails
// at once, as a request to an unreachable server does.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/internal.h"
#include "platform/system.h"
#include "platform/system_source.h"

namespace platform {

uint32_t LoadingShownBeforeStartMs() { return 0; }

namespace internal {

uint32_t SystemSource::MilliSecs() {
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SystemSource::Sleep(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

LocalDateTime SystemSource::Now() {
    // std::localtime shares one buffer; the lock keeps two readers apart.
    static std::mutex lock;
    const std::lock_guard<std::mutex> held(lock);
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return {};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec};
}

void SystemSource::Exit(int code) { std::exit(code); }


}  // namespace internal

long long ReclaimMemory() { return 0; }
long long MemoryInUse() { return 0; }
void LowerThisThreadsPriority() {}

TcpDeadline TcpDeadlineIn(int milliseconds) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}
Handle TcpConnect(const std::string&, int, TcpDeadline) { return 0; }
bool TcpSend(Handle, const std::string&, TcpDeadline) { return false; }
int TcpReceive(Handle, std::string&, TcpDeadline, size_t, bool* peerClosed) {
    if (peerClosed) *peerClosed = false;
    return 0;
}
void TcpClose(Handle) {}

}  // namespace platform
