#include "platform/lookup_until_deadline.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/internal.h"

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
};

}  // namespace

bool LookUpUntilDeadline(std::function<void()> work, std::chrono::steady_clock::time_point deadline) {
    if (lookupsRunning.load() >= kMostLookupsRunning) return false;
    auto pending = std::make_shared<PendingLookup>();
    ++lookupsRunning;
    CountIn();
    try {
        std::thread([pending, work = std::move(work)] {
            WaitWhileHeld();
            CountOut();
            work();
            {
                std::lock_guard lock(pending->mutex);
                pending->done = true;
            }
            pending->ended.notify_all();
            --lookupsRunning;
        }).detach();
    } catch (const std::system_error&) {  // no thread to be had: the look-up fails
        --lookupsRunning;
        CountOut();
        return false;
    }
    std::unique_lock lock(pending->mutex);
    return pending->ended.wait_until(lock, deadline, [&] { return pending->done; });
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
