#include "replay_verifier.h"

#include <sodium.h>

#include <iostream>

namespace {

// Equal replays give equal digests: one replay may prove one record only.
std::string Digest(const std::string& bytes) {
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       nullptr, 0);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char c : hash) {
        text += kHex[c >> 4];
        text += kHex[c & 15];
    }
    return text;
}

}  // namespace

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

ReplayVerifier::ReplayVerifier(ScoreStore& store, ReplayChecker checker, size_t limit)
    : store_(store), checker_(std::move(checker)), limit_(limit), thread_([this] { Work(); }) {}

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

bool ReplayVerifier::Offer(ReplayJob job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= limit_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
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
        const ReplayJob job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        Check(job);
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

void ReplayVerifier::Check(const ReplayJob& job) {
    const std::string why = RunMismatch(checker_(job.bytes), job.record, job.table);
    KeptReplay kept = KeptReplay::Failed;
    if (why.empty())
        kept = store_.KeepVerifiedRecord(job.accountId, job.week, job.table, job.record, job.bytes, Digest(job.bytes));
    else
        std::cerr << "heron_score_server: a replay for table " << job.table << " refused: " << why << "\n";
    if (kept == KeptReplay::TakenByAnother)
        std::cerr << "heron_score_server: a replay for table " << job.table << " refused: it proves another record\n";
    const char* result = !why.empty()                      ? "refused"
                         : kept == KeptReplay::Kept           ? "kept"
                         : kept == KeptReplay::TakenByAnother ? "taken"
                                                              : "failed";
    std::function<void(const ReplayJob&, const char*)> checked;
    {
        std::lock_guard lock(mutex_);
        if (!why.empty()) ++counts_.refused;
        else if (kept == KeptReplay::Kept) ++counts_.kept;
        else if (kept == KeptReplay::TakenByAnother) ++counts_.taken;
        checked = checked_;
    }
    if (checked) checked(job, result);
}
