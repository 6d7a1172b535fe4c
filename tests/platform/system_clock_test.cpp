/*
 * Checks the manual clock that the harness can put in place of the real one. It starts at a chosen
 * count, moves forward at once on sleeps, explicit advances and each present (by the frame cost),
 * and wraps at 32 bits. ElapsedMs, the frame hook, a fixed date, a throwing exit, and Reset
 * putting the real clock back are checked too.
 */
#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "platform/internal.h"
#include "platform/system.h"

namespace {

class ManualClock : public testing::Test {
protected:
    void SetUp() override { platform::harness::Reset(); }
    void TearDown() override { platform::harness::Reset(); }
};

TEST_F(ManualClock, SleepsAndFramesAdvanceItAtOnce) {
    platform::harness::UseManualClock(1000);
    EXPECT_EQ(platform::MilliSecs(), 1000u);
    platform::SleepMs(2500);
    EXPECT_EQ(platform::MilliSecs(), 3500u);
    platform::SleepMs(-5);  // a negative sleep is no sleep
    EXPECT_EQ(platform::MilliSecs(), 3500u);
    platform::harness::AdvanceClock(17);
    EXPECT_EQ(platform::MilliSecs(), 3517u);

    platform::harness::SetFrameCost(40);
    platform::internal::OnPresent();
    platform::internal::OnPresent();
    // Two presents at a frame cost of 40 add 80, so 3517 becomes 3597.
    EXPECT_EQ(platform::MilliSecs(), 3597u);
    EXPECT_EQ(platform::harness::PresentCount(), 2);
}

TEST_F(ManualClock, WrapsAt32Bits) {
    platform::harness::UseManualClock(0xFFFFFFF0u);
    platform::SleepMs(0x20);
    // 0xFFFFFFF0 plus 0x20 passes the 32-bit limit and lands at 0x10.
    EXPECT_EQ(platform::MilliSecs(), 0x10u);
}

// Every timer takes its differences through ElapsedMs: across the wrap, and
// read as signed for a due time still ahead.
TEST(ElapsedMs, StaysRightAcrossTheWrap) {
    struct Case {
        uint32_t since, now, elapsed;
        int32_t signedDistance;
    };
    const Case cases[] = {
        {1000, 3500, 2500, 2500},
        {0xFFFFFFF0u, 0x10u, 0x20u, 0x20},       // the counter wrapped in between
        {0x7FFFFFF0u, 0x80000010u, 0x20u, 0x20},  // past the signed limit
        {3500, 1000, 0xFFFFF63Cu, -2500},         // a due time 2.5 s ahead
        {0x10u, 0xFFFFFFF0u, 0xFFFFFFE0u, -0x20},  // ahead, across the wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ElapsedMs(c.since, c.now), c.elapsed) << c.since << " to " << c.now;
        // The cast to int32_t turns a since later than now into a negative distance: 1000 minus
        // 3500 wraps to 0xFFFFF63C, which reads as -2500.
        EXPECT_EQ(static_cast<int32_t>(platform::ElapsedMs(c.since, c.now)), c.signedDistance) << c.since;
    }
}

TEST_F(ManualClock, FrameHookSeesEachPresentInTurn) {
    std::vector<long long> seen;
    platform::harness::SetFrameHook([&seen](long long frame) { seen.push_back(frame); });
    for (int i = 0; i < 3; ++i) platform::internal::OnPresent();
    // After the fixture's Reset the first present is frame 1, and the hook is called once for each
    // present, in order.
    EXPECT_EQ(seen, (std::vector<long long>{1, 2, 3}));
}

TEST_F(ManualClock, ResetGoesBackToTheRealClockAndDate) {
    platform::harness::UseManualClock(5);
    platform::harness::SetFixedDateTime({2001, 2, 3, 4, 5, 6});
    EXPECT_EQ(platform::LocalNow().year, 2001);
    EXPECT_EQ(platform::LocalNow().second, 6);
    platform::harness::Reset();
    EXPECT_GE(platform::LocalNow().year, 2024);
    platform::harness::UseManualClock(5);
    // UseRealClock switches back without a full Reset, so a 2 ms sleep must move MilliSecs.
    platform::harness::UseRealClock();
    const uint32_t before = platform::MilliSecs();
    platform::SleepMs(2);
    EXPECT_NE(platform::MilliSecs(), before);
}

TEST(ExitProcess, ThrowsTheCodeWhenAsked) {
    platform::harness::ThrowOnExit(true);
    try {
        platform::ExitProcess(3);
        FAIL() << "ExitProcess returned";
    } catch (const platform::harness::ProcessExit& exit) {
        EXPECT_EQ(exit.code, 3);
    }
    // This test has no fixture, so it resets the harness itself to keep the throwing exit out of
    // later tests.
    platform::harness::Reset();
}

}  // namespace
