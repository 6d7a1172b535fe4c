/*
 * Checks how a badge number maps to a mask bit, that awarding a badge is idempotent and posts a
 * notification, and how login fields are cleaned. The award and login tests change shared globals,
 * so they call the Reset functions before and after.
 */
#include <gtest/gtest.h>

#include "display/frame.h"
#include "scores/badges.h"
#include "scores/online.h"
#include "scores/scores.h"

namespace {

// Badge k is bit k - 1, so mask 5 (binary 101) holds badges 1 and 3 and 0x8000 holds badge 16; k
// outside 1 to 16 reads 0, even from mask -1.
TEST(BadgesTest, BadgeEarnedReadsBitKMinusOne) {
    const struct {
        int32_t mask;
        int k;
        int earned;
    } cases[] = {
        {5, 1, 1}, {5, 2, 0}, {5, 3, 1}, {5, 4, 0}, {int32_t(0x8000), 16, 1},
        {-1, 16, 1}, {-1, 0, 0}, {-1, 17, 0}, {-1, -3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BadgeEarned(c.mask, c.k), c.earned) << c.mask << " " << c.k;
}

TEST(BadgesTest, AwardingTwiceLeavesTheMaskAsAfterOnce) {
    ResetScores();
    ResetBadges();
    ResetFrameState();
    badgeNames[3] = "Early Bird";
    // Badge 3 sets bit 2, giving mask 4; a repeat and the out-of-range 0 and 17 leave it there.
    AwardBadge(3);
    EXPECT_EQ(badgeMask, 4);
    AwardBadge(3);
    EXPECT_EQ(badgeMask, 4);
    AwardBadge(0);
    AwardBadge(17);
    EXPECT_EQ(badgeMask, 4);
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.front().txt.rfind("Early Bird : ", 0), 0u);
    EXPECT_EQ(notifications.front().c, 1);
    ResetBadges();
    ResetScores();
    ResetFrameState();
}

TEST(OnlineTest, LoginFieldsLoseTheSeventeenUnsafeCharacters) {
    ResetScores();
    loginName = "a*b?c";
    loginPassword = std::string("*\"'-+&?{}[]~#\\/:;") + "ok|\xE9";
    // Each of the seventeen listed characters becomes an underscore, '|' and byte 0xE9 pass
    // through, and the active field is cleared.
    CleanLoginFields();
    EXPECT_EQ(loginName, "a_b_c");
    EXPECT_EQ(loginPassword, std::string(17, '_') + "ok|\xE9");
    EXPECT_EQ(activeField, kNoActiveField);
    ResetScores();
}

}  // namespace
