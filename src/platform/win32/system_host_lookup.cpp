// Host-name look-up bounded by a deadline, through Winsock (started by the
// TCP side before any look-up).
//
// getaddrinfo has no time-out of its own: with a name server that does not
// answer, the resolver waits its own time-out per server and attempt, far
// past what one request of the game may cost. glibc's getaddrinfo_a can be
// waited on with a time-out, but a request that cannot be cancelled any more
// stays owned by the caller until the resolver ends it, which a caller that
// has given up cannot honour without waiting after all or leaking. So a name
// is looked up on a thread of its own that hands its result over through a
// shared record: the caller waits on the record until the deadline and then
// lets go; whichever side lets go last frees it. Numeric addresses need no
// resolver and are read at once, without a thread.
#include "platform/win32/system_host_lookup.h"
#include "platform/internal.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::internal {
namespace {

// Look-ups given up on but still running. A dead name server must not make
// every refresh leave one more thread behind without bound.
constexpr int kMostLookupsRunning = 4;
std::atomic<int> lookupsRunning{0};

std::mutex holdMutex;
std::condition_variable holdEnded;
bool holding = false;
int held = 0;

// A look-up counts as held from its start until it is let through.
void CountIn() {
    std::lock_guard lock(holdMutex);
    ++held;
}

void CountOut() {
    std::lock_guard lock(holdMutex);
    --held;
}

void WaitWhileHeld() {
    std::unique_lock lock(holdMutex);
    holdEnded.wait_for(lock, std::chrono::seconds(5), [] { return !holding; });
}

struct PendingLookup {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::vector<HostAddress> found;
};

std::vector<HostAddress> Resolve(const std::string& host, int port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    std::vector<HostAddress> found;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) return found;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        HostAddress entry;
        entry.family = a->ai_family;
        entry.socketType = a->ai_socktype;
        entry.protocol = a->ai_protocol;
        std::memcpy(&entry.address, a->ai_addr, a->ai_addrlen);
        entry.length = int(a->ai_addrlen);
        found.push_back(entry);
    }
    ::freeaddrinfo(list);
    return found;
}

}  // namespace

std::vector<HostAddress> LookUpHost(const std::string& host, int port,
                                    std::chrono::steady_clock::time_point deadline) {
    if (std::chrono::steady_clock::now() >= deadline) return {};
    if (auto numeric = Resolve(host, port, AI_NUMERICHOST); !numeric.empty()) return numeric;
    if (lookupsRunning.load() >= kMostLookupsRunning) return {};

    auto pending = std::make_shared<PendingLookup>();
    ++lookupsRunning;
    CountIn();
    try {
        std::thread([pending, host, port] {
            WaitWhileHeld();
            CountOut();
            auto found = Resolve(host, port, 0);
            {
                std::lock_guard lock(pending->mutex);
                pending->found = std::move(found);
                pending->done = true;
            }
            pending->ended.notify_all();
            --lookupsRunning;
        }).detach();
    } catch (const std::system_error&) {  // no thread to be had: the look-up fails
        --lookupsRunning;
        CountOut();
        return {};
    }
    std::unique_lock lock(pending->mutex);
    if (!pending->ended.wait_until(lock, deadline, [&] { return pending->done; })) return {};
    return std::move(pending->found);
}

void HoldNameLookups(bool on) {
    {
        std::lock_guard lock(holdMutex);
        holding = on;
    }
    holdEnded.notify_all();
}

int HeldNameLookups() {
    std::lock_guard lock(holdMutex);
    return held;
}

}  // namespace platform::internal
