#pragma once
// The table texts served from memory. A text is built from the store when
// first asked for, dropped at once when this server changes its table, and
// kept at most a second otherwise, so tables changed through another server
// on the same database show within that second. Bounded in count, since the
// table number comes from the request.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class TableCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLifetime{1000};
    static constexpr size_t kMostTables = 256;

    explicit TableCache(std::function<Clock::time_point()> now = Clock::now) : now_(std::move(now)) {}
    // The kept text, or build()'s, which is then kept. hit tells which.
    std::string Text(int week, int table, const std::function<std::string()>& build, bool* hit = nullptr);
    void Drop(int week, int table);
    // Every text, as when the rule of what a table lists changes.
    void Clear();

private:
    struct Entry {
        std::string text;
        Clock::time_point built;
    };
    const std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    std::map<std::pair<int, int>, Entry> texts_;
};
