/*
 * These tests cover TableCache and the service's table reads that use it. The cache keeps one
 * built text per pair of numbers, with age judged by a clock passed in at construction. A text is
 * rebuilt once it is too old or after Drop. Past kMostTables entries, new tables are built on
 * every read rather than stored, unless stale entries give up their places. The last test checks
 * that a table read right after a submission already includes it.
 */
#include "table_cache.h"

#include <gtest/gtest.h>

#include "protocol.h"
#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;
using server_testing::RecordText;
using server_testing::ServiceTest;
using server_testing::SubmissionPayload;

TEST(TableCacheTest, KeepsATextForASecondUnlessDroppedAndStaysBounded) {
    TableCache::Clock::time_point now{};
    // The lambda captures now by reference, so the test moves time forward by assignment instead
    // of sleeping.
    TableCache cache([&now] { return now; });
    int builds = 0;
    const auto build = [&builds] { return "text " + std::to_string(++builds); };
    bool hit = false;
    EXPECT_EQ(cache.Text(290, 0, build, &hit), "text 1");
    EXPECT_FALSE(hit);
    now += 999ms;
    EXPECT_EQ(cache.Text(290, 0, build, &hit), "text 1");
    EXPECT_TRUE(hit);
    EXPECT_EQ(cache.Text(290, 1, build), "text 2");  // another table is its own
    // Built at 0 ms, the text still hits at 999 ms but is rebuilt at 1000 ms, so an entry lasts
    // less than a full second.
    now += 1ms;
    EXPECT_EQ(cache.Text(290, 0, build, &hit), "text 3");
    EXPECT_FALSE(hit);
    // Drop discards the entry before it expires, so the next read builds text 4.
    cache.Drop(290, 0);
    EXPECT_EQ(cache.Text(290, 0, build), "text 4");

    // Tables past the bound are built every time rather than kept.
    for (int table = 2; table < 2 + static_cast<int>(TableCache::kMostTables); ++table) cache.Text(290, table, build);
    const int before = builds;
    cache.Text(290, 5000, build, &hit);
    cache.Text(290, 5000, build, &hit);
    EXPECT_FALSE(hit);
    EXPECT_EQ(builds, before + 2);
}

// After kMostTables tables are built at time zero, the last one still hits and one more does not.
// Once kLifetime has passed, every stored text is stale, so the new table takes a place and hits
// on its next read.
TEST(TableCacheTest, HoldsExactlyItsBoundAndStaleTextsMakeRoom) {
    TableCache::Clock::time_point now{};
    TableCache cache([&now] { return now; });
    const auto build = [] { return std::string("text"); };
    constexpr int kBound = static_cast<int>(TableCache::kMostTables);
    for (int table = 0; table < kBound; ++table) cache.Text(290, table, build);
    bool hit = false;
    cache.Text(290, kBound - 1, build, &hit);
    EXPECT_TRUE(hit) << "the last table within the bound is kept";
    cache.Text(290, kBound, build);
    cache.Text(290, kBound, build, &hit);
    EXPECT_FALSE(hit) << "one past the bound is not";
    now += TableCache::kLifetime;
    cache.Text(290, kBound, build);
    cache.Text(290, kBound, build, &hit);
    EXPECT_TRUE(hit) << "the stale texts gave up their places";
}

// A player sees their own submission in the very next table read.
TEST_F(ServiceTest, ATableReadAfterASubmissionShowsIt) {
    // The table is read empty before anything is submitted. The read after the submission must
    // begin with the new record, so an empty text built earlier is not what the second read
    // serves.
    EXPECT_EQ(service->Table(290, 0).text, "");
    service->Login(290, server_testing::LoginPayload("alice", "secret"));
    EXPECT_EQ(service->Submit(290, SubmissionPayload("alice", "secret", RecordText(77, "Al"))).text, "OK");
    EXPECT_EQ(service->Table(290, 0).text.rfind("77|Al|", 0), 0u);
}

}  // namespace
