#pragma once
// The replays the score server checks, taken off the request workers: a
// bounded queue and one verifier thread that steps each replay with the
// game's rules and, when it reproduces its record, keeps both. The queue is
// shared out fairly: each account and each client address may have only a
// few replays waiting, the cheapest (fewest frames) is checked first, and an
// account gets a budget of frames checked per hour. So a flood of long
// replays from one sender costs others nothing, and table reads and logins
// never wait behind a check.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "replay_check.h"
#include "score_store.h"

struct ReplayJob {
    int64_t accountId = 0;
    std::string address;  // the sender's, for its share of the queue
    int week = 0, table = 0;
    GameRecord record;  // as the submission would keep it
    std::string bytes;  // the replay file
    size_t frames = 0;  // what stepping it costs, read from its header when offered
};

// How the checks are shared out.
struct CheckShares {
    size_t queued = 64;       // replays waiting in all
    size_t perAccount = 2;    // waiting from one account
    size_t perAddress = 4;    // waiting from one client address
    // Frames stepped for one account in an hour: an hour of play, so any
    // replay the game keeps can be checked, and a sender of hour-long
    // replays gets one checked an hour.
    size_t framesPerHour = 60 * 60 * 60;
};

class ReplayVerifier {
public:
    using Clock = std::chrono::steady_clock;
    // The game's rules keep their state in the process, so one thread steps
    // every replay. header reads a replay before it waits (none: the replay's
    // size in bytes stands for its cost and nothing is refused early).
    ReplayVerifier(ScoreStore& store, ReplayChecker checker, CheckShares shares, ReplayHeaderReader header = {},
                   std::function<Clock::time_point()> now = Clock::now);
    ReplayVerifier(ScoreStore& store, ReplayChecker checker, size_t limit)
        : ReplayVerifier(store, std::move(checker), CheckShares{limit}) {}
    // Drops what still waits, after the check in hand.
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    // Told of every check's result ("kept", "refused", "taken" or "failed"),
    // on the verifier's thread; set before the first Offer.
    void OnChecked(std::function<void(const ReplayJob& job, const char* result)> listener);

    enum class Offered {
        Queued,
        Refused,     // the game could not have made it: why is in problem
        Busy,        // the queue, or the sender's share of it, is full: send it again soon
        OverBudget,  // the account had its hour's checks: send it again later
    };
    // Keeps nothing unless Queued.
    Offered Offer(ReplayJob job, std::string* problem = nullptr);
    // Returns once nothing waits and no check runs (tests and benchmarks).
    void WaitIdle();

    struct Counts {
        uint64_t kept = 0;     // verified and kept (a replay sent again counts again)
        uint64_t refused = 0;  // unreadable, or not reproducing its record
        uint64_t taken = 0;    // the same game proves another record already
    };
    Counts counts() const;

private:
    void Work();
    void Check(const ReplayJob& job);
    // The account's budget of frames, refilled for the time since it was last
    // spent; a check may overdraw it, which delays the account's next.
    double BudgetLocked(int64_t accountId, Clock::time_point now);

    struct Budget {
        double frames;
        Clock::time_point last;
    };

    ScoreStore& store_;
    ReplayChecker checker_;
    ReplayHeaderReader header_;
    CheckShares shares_;
    std::function<Clock::time_point()> now_;
    std::function<void(const ReplayJob&, const char*)> checked_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    // Cheapest first; among equal costs, the one offered first.
    std::map<std::pair<size_t, uint64_t>, ReplayJob> queue_;
    uint64_t offered_ = 0;
    std::unordered_map<int64_t, size_t> waitingByAccount_;
    std::unordered_map<std::string, size_t> waitingByAddress_;
    std::unordered_map<int64_t, Budget> budgets_;
    bool busy_ = false, stopping_ = false;
    Counts counts_;
    std::thread thread_;
};
