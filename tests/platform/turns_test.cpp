// The turns the drawing and the pixel collision share: the same numbers on
// every system, each within a float's last place of the true cosine and sine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/turns.h"

namespace {

using platform::Turn;
using platform::TurnByDegrees;

// How many floats lie between a and the float nearest the exact value.
int UlpsFrom(float a, long double exact) {
    const float nearest = float(exact);
    if (a == nearest) return 0;
    const float toward = std::nextafter(nearest, a);
    return a == toward ? 1 : 2;
}

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(Turns, TheTableHoldsTheTurnsOfTheGamesFloatAngles) {
    // The game has always turned by float(d) * float(pi / 180) radians, worked out in float.
    const float radiansPerDegree = float(3.14159265358979323846 / 180.0);
    for (int d = 0; d <= platform::internal::kTurnTableLast; ++d) {
        SCOPED_TRACE(d);
        const volatile float radians = float(d) * radiansPerDegree;
        const Turn turn = platform::internal::TableTurn(d);
        EXPECT_LE(UlpsFrom(turn.cos, std::cos((long double)radians)), 1);
        EXPECT_LE(UlpsFrom(turn.sin, std::sin((long double)radians)), 1);
    }
}

TEST(Turns, AnglesWhereCLibrariesDisagreeKeepTheValuesGamesWereRecordedWith) {
    // glibc rounds these sines the other way from the nearest float; the
    // games recorded before the table turned by glibc's, and still do.
    const struct {
        int degrees;
        uint32_t sinBits;
    } cases[] = {{13, 0x3e665992}, {19, 0x3ea6b0df}, {22, 0x3ebfcc70}, {188, 0xbe0e8366}, {373, 0x3e665988}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(Bits(TurnByDegrees(float(c.degrees)).sin), c.sinBits);
    }
    EXPECT_EQ(Bits(TurnByDegrees(103).cos), 0xbe66598fu);
}

TEST(Turns, WholeAnglesOutsideTheTableComeBackToIt) {
    const struct {
        float degrees;
        int sameAs;      // an angle in the table with the same turn
        bool mirrored;   // turned the other way: the sine's sign flips
    } cases[] = {
        {-13, 13, true},    {-720, 720, true},  {721, 1, false},       {1093, 13, false},
        {-1093, 13, true},  {1e9f, 280, false}, {16777216.0f, 136, false},
        // Past 2^24 a float is m * 2^k; fmod is exact, so it says where these land.
        {1e20f, int(std::fmod(double(1e20f), 360.0)), false},
        {-3.4028234663852886e38f, int(std::fmod(3.4028234663852886e38, 360.0)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Turn turn = TurnByDegrees(c.degrees);
        const Turn same = platform::internal::TableTurn(c.sameAs);
        EXPECT_EQ(Bits(turn.cos), Bits(same.cos));
        EXPECT_EQ(Bits(turn.sin), Bits(c.mirrored ? -same.sin : same.sin));
    }
}

TEST(Turns, OtherAnglesAreWithinAnUlpOfTheTrueTurn) {
    const long double radiansPerDegree = 3.141592653589793238462643383279502884L / 180;
    // Fractions of a degree all the way round, twice, both ways, and near the quarter turns.
    for (float degrees = -725.0f; degrees < 725.0f; degrees += 0.173f) {
        if (degrees == std::floor(degrees)) continue;  // the table's
        SCOPED_TRACE(degrees);
        const Turn turn = TurnByDegrees(degrees);
        EXPECT_LE(UlpsFrom(turn.cos, std::cos(degrees * radiansPerDegree)), 1);
        EXPECT_LE(UlpsFrom(turn.sin, std::sin(degrees * radiansPerDegree)), 1);
    }
    for (const float degrees : {89.9999f, 90.0001f, 45.5f, 134.5f, 359.99997f, -1e-30f, 1e-30f, 1e6f + 0.5f}) {
        SCOPED_TRACE(degrees);
        const Turn turn = TurnByDegrees(degrees);
        EXPECT_LE(UlpsFrom(turn.cos, std::cos(degrees * radiansPerDegree)), 1);
        EXPECT_LE(UlpsFrom(turn.sin, std::sin(degrees * radiansPerDegree)), 1);
    }
}

TEST(Turns, NoAngleAtAllTurnsToNotANumber) {
    for (const float degrees : {NAN, INFINITY, -INFINITY}) {
        const Turn turn = TurnByDegrees(degrees);
        EXPECT_TRUE(std::isnan(turn.cos) && std::isnan(turn.sin)) << degrees;
    }
}

}  // namespace
