#pragma once
// Requests per client (an IPv4 address or an IPv6 /64, peer_address.h): a
// bucket of `burst` requests that refills at `perSecond`. A client that
// empties it is refused until it refills.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // perSecond 0 lets everything through.
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    // Full buckets are forgotten when this many addresses are tracked, so a
    // flood of addresses cannot grow the table without end.
    static constexpr size_t kMaxAddresses = 100000;

    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};
