/*
 * Checks replays away from the request threads. Offer reads the replay's header outside the lock.
 * Under mutex_ it then applies the queue, per-account and per-address shares and the hourly frame
 * budget, and files the job under (frames, offer order). The single worker thread takes the
 * cheapest job and drops the lock while the checker steps it. Only a run that reproduces its
 * record is kept through the store. Results reach counts_ and the listener, which is copied under
 * the lock and called outside it.
 */
#include "replay_verifier.h"

#include <sodium.h>

#include <algorithm>
#include <iostream>

namespace {

// Two lowercase digits per byte, high nibble first: 0xA7 gives "a7", so 32 bytes give 64
// characters.
std::string Hex(const unsigned char* bytes, size_t count) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    return text;
}

// Budgets of accounts that have not sent a replay for an hour are full again
// and are forgotten past this many, so the table stays small.
constexpr size_t kMaxBudgets = 100000;

// Looks up without inserting, so a sender with nothing waiting reads 0 and leaves no entry behind.
template <typename Map, typename Key>
size_t Waiting(const Map& waiting, const Key& key) {
    const auto found = waiting.find(key);
    return found == waiting.end() ? 0 : found->second;
}

}  // namespace

// Hashes a fixed text of the path and world size, then each input word as two bytes, low first
// (0x0102 adds 0x02 then 0x01). It uses libsodium's unkeyed generichash at 32 bytes, so the file's
// own bytes never enter it.
std::string PlayedGameDigest(const ReplayRun& run) {
    // The conditions as numbers in a fixed form, then the input words low byte first.
    std::string played = "path " + std::to_string(run.path) + " world " + std::to_string(run.virtualWidth) + "x" +
                         std::to_string(run.virtualHeight) + " input ";
    played.reserve(played.size() + 2 * run.playedInputs.size());
    for (const uint16_t word : run.playedInputs) {
        played += char(word & 0xFF);
        played += char(word >> 8);
    }
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(played.data()), played.size(),
                       nullptr, 0);
    return Hex(hash, sizeof hash);
}

// Tests run in a fixed order and the first failure names the reason. Readable comes first, so
// fields of a run that could not be stepped are never compared. Unequal frame counts mean the
// recording holds input after the game ended.
std::string RunMismatch(const ReplayRun& run, const GameRecord& record, int table) {
    if (!run.readable) return "not a replay this game can step";
    if (table != run.path) return "recorded on another path";
    if (run.claimedScore != record.score) return "recorded another score";
    if (run.score != record.score) return "does not reach the record's score";
    if (run.steppedFrames != run.recordedFrames) return "holds input past the game's end";
    if (record.quit != (run.finished ? 0 : 1)) return "ends otherwise than the record says";
    if (run.badges != record.badges) return "earns other badges";
    for (size_t k = 1; k <= 30; ++k)
        if (run.best[k] != record.best[k]) return "gives other best values";
    return {};
}

// thread_ is the last member, so every other member, the mutex and queue included, is built before
// Work starts on it.
ReplayVerifier::ReplayVerifier(ScoreStore& store, ReplayChecker checker, CheckShares shares,
                               ReplayHeaderReader header, std::function<Clock::time_point()> now)
    : store_(store),
      checker_(std::move(checker)),
      header_(std::move(header)),
      shares_(shares),
      now_(std::move(now)),
      thread_([this] { Work(); }) {}

// Setting stopping_ and clearing the queue under the lock makes Work leave after any check in
// hand; join then waits for that.
ReplayVerifier::~ReplayVerifier() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void ReplayVerifier::OnChecked(std::function<void(const ReplayJob&, const char*)> listener) {
    std::lock_guard lock(mutex_);
    checked_ = std::move(listener);
}

// Caller holds mutex_. The budget refills in proportion to elapsed time: with framesPerHour
// 216000, a budget at -50000 half an hour later reads min(216000, -50000 + 108000) = 58000. At the
// cap, a new account first sweeps entries idle an hour and not overdrawn, since those would read
// full anyway.
double ReplayVerifier::BudgetLocked(int64_t accountId, Clock::time_point now) {
    const double full = double(shares_.framesPerHour);
    if (budgets_.size() >= kMaxBudgets && budgets_.find(accountId) == budgets_.end()) {
        std::erase_if(budgets_, [&](const auto& entry) {
            return now - entry.second.last >= std::chrono::hours(1) && entry.second.frames >= 0;
        });
    }
    auto [it, added] = budgets_.try_emplace(accountId, Budget{full, now});
    Budget& budget = it->second;
    const double hours = std::chrono::duration<double>(now - budget.last).count() / 3600.0;
    budget.frames = std::min(full, budget.frames + std::max(0.0, hours) * full);
    budget.last = now;
    return budget.frames;
}

ReplayVerifier::Offered ReplayVerifier::Offer(ReplayJob job, std::string* problem) {
    if (header_) {
        // Read before the queue is locked: a refusal costs nobody a place.
        const ReplayHeader header = header_(job.bytes);
        if (!header.problem.empty()) {
            if (problem) *problem = header.problem;
            return Offered::Refused;
        }
        job.frames = header.frames;
    } else {
        job.frames = job.bytes.size();
    }
    {
        std::lock_guard lock(mutex_);
        // Shares are tested before the budget, so a Busy answer spends none of it.
        if (stopping_ || queue_.size() >= shares_.queued || Waiting(waitingByAccount_, job.accountId) >= shares_.perAccount ||
            (!job.address.empty() && Waiting(waitingByAddress_, job.address) >= shares_.perAddress))
            return Offered::Busy;
        const Clock::time_point now = now_();
        // Only a positive balance is needed, not one covering the job. A 200000-frame job against
        // 1000 left leaves -199000, refusing the account until refills lift it above zero.
        if (BudgetLocked(job.accountId, now) <= 0) return Offered::OverBudget;
        budgets_[job.accountId].frames -= double(job.frames);
        ++waitingByAccount_[job.accountId];
        ++waitingByAddress_[job.address];
        // The running sequence keeps keys unique and orders equal costs by arrival.
        const auto key = std::make_pair(job.frames, offered_++);
        queue_.emplace(key, std::move(job));
    }
    wake_.notify_one();
    return Offered::Queued;
}

void ReplayVerifier::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

ReplayVerifier::Counts ReplayVerifier::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void ReplayVerifier::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        const auto cheapest = queue_.begin();
        const ReplayJob job = std::move(cheapest->second);
        queue_.erase(cheapest);
        // Counts that reach zero are dropped, so the tables hold only senders with replays waiting.
        if (--waitingByAccount_[job.accountId] == 0) waitingByAccount_.erase(job.accountId);
        if (--waitingByAddress_[job.address] == 0) waitingByAddress_.erase(job.address);
        // busy_ stays true from taking a job until its check ends, so WaitIdle cannot return while
        // the queue is empty but a check still runs.
        busy_ = true;
        // The lock is released while stepping, so Offer, counts and WaitIdle are not held up by a
        // long check.
        lock.unlock();
        Check(job);
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

// Only a matching run reaches the store; the store's result picks the log line, the result word
// and the counter. "failed" means a store result other than Kept, TakenByAnother or Differs, and
// it has no counter in counts_.
void ReplayVerifier::Check(const ReplayJob& job) {
    const ReplayRun run = checker_(job.bytes);
    const std::string why = RunMismatch(run, job.record, job.table);
    KeptReplay kept = KeptReplay::Failed;
    if (why.empty()) {
        GameRecord proved = job.record;
        proved.playedSize = std::to_string(run.virtualWidth) + "x" + std::to_string(run.virtualHeight);
        kept = store_.KeepVerifiedRecord(job.accountId, job.week, job.table, proved, job.bytes,
                                         PlayedGameDigest(run));
    } else {
        std::cerr << "heron_score_server: a replay for table " << job.table << " refused: " << why << "\n";
    }
    if (kept == KeptReplay::TakenByAnother)
        std::cerr << "heron_score_server: a replay for table " << job.table << " refused: its game proves another record\n";
    if (kept == KeptReplay::Differs)
        std::cerr << "heron_score_server: a replay for table " << job.table
                  << " refused: the account's kept record of that game says otherwise\n";
    const char* result = !why.empty() || kept == KeptReplay::Differs ? "refused"
                         : kept == KeptReplay::Kept                  ? "kept"
                         : kept == KeptReplay::TakenByAnother        ? "taken"
                                                                     : "failed";
    std::function<void(const ReplayJob&, const char*)> checked;
    {
        std::lock_guard lock(mutex_);
        if (!why.empty() || kept == KeptReplay::Differs) ++counts_.refused;
        else if (kept == KeptReplay::Kept) ++counts_.kept;
        else if (kept == KeptReplay::TakenByAnother) ++counts_.taken;
        checked = checked_;
    }
    if (checked) checked(job, result);
}
