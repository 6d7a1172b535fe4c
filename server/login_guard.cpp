/*
 * Counts failed passwords per account name, with A to Z folded to lower case, and sets a lock that
 * doubles with each failure past the free ones. HashTurn tokens cap the hashes running at once and
 * give their slot back when destroyed. New names are limited per address by a RateLimiter. One
 * mutex guards both the hash count and the failure table, and time comes from the injected clock
 * so that tests can step it.
 */
#include "login_guard.h"

#include <algorithm>

namespace {

std::string NameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return key;
}

}  // namespace

LoginGuard::LoginGuard(LoginLimits limits, std::function<Clock::time_point()> now)
    : limits_(limits),
      now_(std::move(now)),
      registrations_(limits.registrationsPerHour / 3600.0, limits.registrationBurst) {}

LoginGuard::HashTurn::~HashTurn() {
    if (!guard_) return;
    std::lock_guard lock(guard_->mutex_);
    --guard_->hashing_;
}

LoginGuard::HashTurn LoginGuard::TakeHashTurn() {
    std::lock_guard lock(mutex_);
    if (hashing_ >= limits_.hashesAtOnce) return HashTurn();
    ++hashing_;
    return HashTurn(this);
}

bool LoginGuard::Locked(const std::string& name) {
    std::lock_guard lock(mutex_);
    const auto found = failures_.find(NameKey(name));
    return found != failures_.end() && now_() < found->second.lockedUntil;
}

void LoginGuard::Failed(const std::string& name) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = now_();
    // Expired locks are swept only when the table is full and the name is new; if it is still full
    // afterwards, this failure goes unrecorded.
    if (failures_.size() >= kMaxTracked && failures_.find(NameKey(name)) == failures_.end())
        std::erase_if(failures_, [&](const auto& entry) { return entry.second.lockedUntil <= now; });
    if (failures_.size() >= kMaxTracked) return;
    Failures& f = failures_[NameKey(name)];
    if (now - f.last > kForgiven) f.count = 0;
    f.last = now;
    ++f.count;
    const int over = f.count - limits_.freeFailures;  // the first failure past the free ones locks
    if (over <= 0) return;
    // Twice as long after each further failure, up to the longest lock.
    auto lockFor = limits_.firstLock;
    // With 5 free failures, firstLock 2 s and longestLock 900 s: the 6th failure locks 2 s, the
    // 7th 4 s, and the 15th computes 1024 s and is cut to 900. The loop stops at the cap, so the
    // doubling cannot overflow.
    for (int k = 1; k < over && lockFor < limits_.longestLock; ++k) lockFor *= 2;
    f.lockedUntil = now + std::min(lockFor, limits_.longestLock);
}

void LoginGuard::Passed(const std::string& name) {
    std::lock_guard lock(mutex_);
    failures_.erase(NameKey(name));
}

bool LoginGuard::MayRegister(const std::string& address) {
    // No address: a caller in this process (a tool, a test), not a client.
    return address.empty() || registrations_.Allow(address);
}
