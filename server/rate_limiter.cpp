/*
 * Per-address token buckets under one mutex: each call refills the address's bucket for the time
 * since its last call, capped at burst_, and spends one token if a whole one remains.
 */
#include "rate_limiter.h"

#include <algorithm>

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (perSecond_ <= 0) return true;
    std::lock_guard lock(mutex_);
    auto refilled = [&](const Bucket& b) {
        const double seconds = std::chrono::duration<double>(now - b.last).count();
        // E.g. rate 2, burst 5, 0.5 tokens left and 1.5 s later: min(5, 0.5 + 3) = 3.5.
        return std::min(burst_, b.tokens + std::max(0.0, seconds) * perSecond_);
    };
    if (buckets_.size() >= kMaxAddresses && buckets_.find(address) == buckets_.end()) {
        std::erase_if(buckets_, [&](const auto& entry) { return refilled(entry.second) >= burst_; });
        if (buckets_.size() >= kMaxAddresses) return false;
    }
    auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = it->second;
    bucket.tokens = refilled(bucket);
    bucket.last = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}
