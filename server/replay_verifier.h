#pragma once
// The replays the score server checks, taken off the request workers: a
// bounded queue and one verifier thread that steps each replay with the
// game's rules and, when it reproduces its record, keeps both. A flood of
// replays fills the queue and is refused there, so table reads and logins
// never wait behind a check.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "replay_check.h"
#include "score_store.h"

struct ReplayJob {
    int64_t accountId = 0;
    int week = 0, table = 0;
    GameRecord record;  // as the submission would keep it
    std::string bytes;  // the replay file
};

class ReplayVerifier {
public:
    // The game's rules keep their state in the process, so one thread steps
    // every replay; limit bounds the replays waiting for it.
    ReplayVerifier(ScoreStore& store, ReplayChecker checker, size_t limit);
    // Drops what still waits, after the check in hand.
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    // Told of every check's result ("kept", "refused", "taken" or "failed"),
    // on the verifier's thread; set before the first Offer.
    void OnChecked(std::function<void(const ReplayJob& job, const char* result)> listener);
    // False, keeping nothing, when the queue is full.
    bool Offer(ReplayJob job);
    // Returns once nothing waits and no check runs (tests and benchmarks).
    void WaitIdle();

    struct Counts {
        uint64_t kept = 0;     // verified and kept (a replay sent again counts again)
        uint64_t refused = 0;  // unreadable, or not reproducing its record
        uint64_t taken = 0;    // the same replay proves another record already
    };
    Counts counts() const;

private:
    void Work();
    void Check(const ReplayJob& job);

    ScoreStore& store_;
    ReplayChecker checker_;
    std::function<void(const ReplayJob&, const char*)> checked_;
    size_t limit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<ReplayJob> queue_;
    bool busy_ = false, stopping_ = false;
    Counts counts_;
    std::thread thread_;
};
