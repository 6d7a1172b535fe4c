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
    now += 1ms;
    EXPECT_EQ(cache.Text(290, 0, build, &hit), "text 3");
    EXPECT_FALSE(hit);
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

// A player sees their own submission in the very next table read.
TEST_F(ServiceTest, ATableReadAfterASubmissionShowsIt) {
    EXPECT_EQ(service->Table(290, 0).text, "");
    service->Login(290, server_testing::LoginPayload("alice", "secret"));
    EXPECT_EQ(service->Submit(290, SubmissionPayload("alice", "secret", RecordText(77, "Al"))).text, "OK");
    EXPECT_EQ(service->Table(290, 0).text.rfind("77|Al|", 0), 0u);
}

}  // namespace
