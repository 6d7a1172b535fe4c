#pragma once
// Keeps password guessing from starving everything else. Every Argon2id hash
// costs a worker tens of milliseconds and 19 MiB, so only a few run at once
// and the rest are answered at once; an account that keeps failing is refused
// without a hash for a time that doubles with each further failure; and new
// names are limited per client address.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "rate_limiter.h"

struct LoginLimits {
    int hashesAtOnce = 2;
    int freeFailures = 5;  // failed passwords of one account before it is refused unhashed
    std::chrono::seconds firstLock{2}, longestLock{15 * 60};
    double registrationsPerHour = 10, registrationBurst = 10;  // per client address
};

class LoginGuard {
public:
    using Clock = std::chrono::steady_clock;
    explicit LoginGuard(LoginLimits limits = {}, std::function<Clock::time_point()> now = Clock::now);

    // A hash may run while one of these is held; an empty one when too many run already.
    class HashTurn {
    public:
        HashTurn() = default;
        HashTurn(HashTurn&& other) noexcept : guard_(other.guard_) { other.guard_ = nullptr; }
        HashTurn& operator=(HashTurn&&) = delete;
        ~HashTurn();
        explicit operator bool() const { return guard_ != nullptr; }

    private:
        friend class LoginGuard;
        explicit HashTurn(LoginGuard* guard) : guard_(guard) {}
        LoginGuard* guard_ = nullptr;
    };
    HashTurn TakeHashTurn();

    // True while the account's failures keep it refused without a hash.
    bool Locked(const std::string& name);
    void Failed(const std::string& name);
    void Passed(const std::string& name);
    // False when the address made its share of new names lately; an empty
    // address is a caller in this process and is never limited.
    bool MayRegister(const std::string& address);

private:
    struct Failures {
        int count = 0;
        Clock::time_point lockedUntil{}, last{};
    };
    // Forgets accounts whose lock has run out once this many are tracked, so
    // guesses at endless names cannot grow the table without end.
    static constexpr size_t kMaxTracked = 100000;
    // Failures this far apart start the count afresh: a player's typos of last week are forgiven.
    static constexpr std::chrono::hours kForgiven{1};

    LoginLimits limits_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    int hashing_ = 0;
    std::unordered_map<std::string, Failures> failures_;  // by the name with A to Z made small
    RateLimiter registrations_;
};
