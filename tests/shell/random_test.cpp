/*
 * Checks the seeded generator: how SeedRandom maps a seed to a state, and the minimal-standard
 * step. Each step multiplies by 48271 modulo INT_MAX, so seed 1 gives 48271 and then 182605794.
 * The tests also check how RandUnit joins two steps, and that RandInt and RandReal stay in range
 * and repeat for a seed. RandomState exposes the state so seeding and stepping can be checked
 * exactly.
 */
#include <gtest/gtest.h>

#include <climits>

#include "shell/random.h"

namespace {

// The top bit is cleared, so -2 becomes 0x7FFFFFFE and INT_MIN + 5 becomes 5. Seeds that clear to
// 0 or to INT_MAX (0, -1, INT_MAX, INT_MIN) all get one fixed state instead.
TEST(Random, SeedClearsTheTopBitAndAvoidsTheStuckStates) {
    const struct {
        int32_t seed, state;
    } cases[] = {{1, 1},     {2, 2},         {-2, 0x7FFFFFFE}, {INT_MIN + 5, 5},
                 {0, 4660},  {-1, 4660},     {INT_MAX, 4660},  {INT_MIN, 4660}};
    for (const auto& c : cases) {
        SeedRandom(c.seed);
        EXPECT_EQ(RandomState(), c.state) << "seed " << c.seed;
    }
}

TEST(Random, StepsAreTheMinimalStandardSequence) {
    SeedRandom(1);
    RandUnit();  // two steps: 48271, 182605794
    EXPECT_EQ(RandomState(), 182605794);
    // Near the modulus the split arithmetic must not overflow.
    SeedRandom(INT_MAX - 1);
    RandUnit();
    // Only a positive state is required here.
    EXPECT_GT(RandomState(), 0);
}

TEST(Random, RealDrawJoinsTwoStepsIntoAFraction) {
    SeedRandom(42);  // steps 2027382 and 1226992407
    // The first step's masked bits give the whole part, and the second step's masked bits, scaled
    // down, add a fraction to it before the final division.
    const double expected = ((2027382 & 0x1FFFFFFC) + (1226992407 & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
    EXPECT_DOUBLE_EQ(RandUnit(), expected);
}

TEST(Random, DrawsStayInTheirRangesAndRepeatForASeed) {
    SeedRandom(7);
    int first[50];
    bool sawLow = false, sawHigh = false;
    for (int& value : first) {
        value = RandInt(1, 3);
        EXPECT_TRUE(value >= 1 && value <= 3);
        sawLow |= value == 1;
        sawHigh |= value == 3;
        const float real = RandReal(-64, 64);
        EXPECT_TRUE(real >= -64 && real < 64);
    }
    // Fifty draws must hit both ends of 1 to 3.
    EXPECT_TRUE(sawLow && sawHigh);
    SeedRandom(7);
    // Reseeding with 7 must repeat the same integers, with the real draws kept in between so the
    // steps line up.
    for (int value : first) {
        EXPECT_EQ(RandInt(1, 3), value);
        RandReal(-64, 64);
    }
}

}  // namespace
