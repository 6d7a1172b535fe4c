/*
 * Text returns a cached text younger than kLifetime or builds one outside the lock; Drop and Clear
 * remove entries under the same mutex.
 */
#include "table_cache.h"

#include <iterator>

std::string TableCache::Text(int week, int table, const std::function<std::string()>& build, bool* hit) {
    const auto key = std::make_pair(week, table);
    {
        std::lock_guard lock(mutex_);
        const auto kept = texts_.find(key);
        // Age is measured with the injected now_, and an entry exactly 1000 ms old already counts
        // as stale.
        if (kept != texts_.end() && now_() - kept->second.built < kLifetime) {
            if (hit) *hit = true;
            return kept->second.text;
        }
    }
    if (hit) *hit = false;
    // Built outside the lock: two readers of a stale table may both build it, which costs only time.
    const Clock::time_point built = now_();
    std::string text = build();
    std::lock_guard lock(mutex_);
    // Stale entries are swept only once the cap is reached, judged against this build's start
    // time.
    if (texts_.size() >= kMostTables) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            it = built - it->second.built >= kLifetime ? texts_.erase(it) : std::next(it);
        }
    }
    // If the sweep left no room, a new key is returned without being kept, but an existing key is
    // always refreshed.
    if (texts_.size() < kMostTables || texts_.count(key)) texts_[key] = Entry{text, built};
    return text;
}

void TableCache::Drop(int week, int table) {
    std::lock_guard lock(mutex_);
    texts_.erase({week, table});
}

void TableCache::Clear() {
    std::lock_guard lock(mutex_);
    texts_.clear();
}
