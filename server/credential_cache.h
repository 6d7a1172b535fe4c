#pragma once
// Logins checked once: after a password passes the Argon2id check, the same
// name, password and stored hash are let through without the hash for a
// while. Only a keyed digest of them is kept (the key drawn at start-up, never
// written anywhere), never the password; the number kept is bounded, and a
// name can be dropped at once with Forget.
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

class CredentialCache {
public:
    using Clock = std::chrono::steady_clock;
    // Five minutes, long enough for a player's title-screen refreshes, short
    // enough that a password stolen from the traffic is not trusted for long.
    static constexpr std::chrono::seconds kDefaultLifetime{300};
    static constexpr size_t kDefaultCapacity = 65536;

    explicit CredentialCache(size_t capacity = kDefaultCapacity, std::chrono::seconds lifetime = kDefaultLifetime,
                             std::function<Clock::time_point()> now = Clock::now);

    // True when this name, password and stored hash passed the check within the lifetime.
    bool Holds(const std::string& name, const std::string& password, const std::string& storedHash);
    // After a passed check; the oldest entry goes when the cache is full.
    void Remember(const std::string& name, const std::string& password, const std::string& storedHash);
    // After a failed check.
    void Forget(const std::string& name);
    size_t size();

private:
    using Digest = std::array<unsigned char, 32>;
    struct Entry {
        Digest digest;
        Clock::time_point expires;
        std::list<std::string>::iterator age;
    };
    Digest DigestOf(const std::string& name, const std::string& password, const std::string& storedHash) const;
    void EraseLocked(std::unordered_map<std::string, Entry>::iterator entry);

    const size_t capacity_;
    const std::chrono::seconds lifetime_;
    const std::function<Clock::time_point()> now_;
    std::array<unsigned char, 32> key_{};
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;  // by the name with A to Z made small
    std::list<std::string> oldestFirst_;
};
