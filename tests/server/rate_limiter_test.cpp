// The per-address rate: a burst at once, then the rate, and a quiet address
// saves up no more than one burst however long it waits.
#include "rate_limiter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// How many requests in a row the address gets at that moment.
int AllowedInARow(RateLimiter& limiter, const std::string& address, RateLimiter::Clock::time_point now) {
    int allowed = 0;
    while (allowed < 1000 && limiter.Allow(address, now)) ++allowed;
    return allowed;
}

TEST(RateLimiterTest, AQuietAddressGetsOneBurstBackAndNeverMore) {
    RateLimiter::Clock::time_point now{std::chrono::hours(1000)};
    RateLimiter limiter(2, 5);  // two a second, five at once
    EXPECT_EQ(AllowedInARow(limiter, "10.0.0.1", now), 5);
    EXPECT_EQ(AllowedInARow(limiter, "10.0.0.2", now), 5) << "each address has its own";
    now += 500ms;
    EXPECT_EQ(AllowedInARow(limiter, "10.0.0.1", now), 1) << "half a second at two a second";
    now += 2s;
    EXPECT_EQ(AllowedInARow(limiter, "10.0.0.1", now), 4);
    const struct {
        std::chrono::seconds quiet;
    } waits[] = {{3s}, {60s}, {24h}};
    for (const auto& wait : waits) {
        now += wait.quiet;
        EXPECT_EQ(AllowedInARow(limiter, "10.0.0.1", now), 5) << "after " << wait.quiet.count() << " s quiet";
    }
    // A clock that steps back gives nothing back and takes nothing.
    now -= 10s;
    EXPECT_EQ(AllowedInARow(limiter, "10.0.0.1", now), 0);
}

TEST(RateLimiterTest, ARateOfNothingLetsEverythingThrough) {
    RateLimiter limiter(0, 1);
    EXPECT_EQ(AllowedInARow(limiter, "10.0.0.1", RateLimiter::Clock::time_point{}), 1000);
}

}  // namespace
