// The orchard's rules, one frame at a time: what a faller does at the basket's
// rim and on the grass, the badges, the end of a game, and that a game
// depends on nothing but its inputs.
#include <gtest/gtest.h>

#include <vector>

#include "orchard_rules.h"
#include "shell/random.h"

namespace {

using namespace orchard;
using What = Happening::What;

// A game with one faller placed one frame above where it decides, nothing
// else falling and no new faller due.
OrchardState OneFaller(Kind kind, float offsetFromBasket, bool overGround) {
    OrchardState state;
    orchard::SetUp(state, 0, 1280, 960);
    state.nextSpawn = 100000;
    Faller& faller = state.fallers[0];
    faller.kind = kind;
    faller.x = state.basketX + offsetFromBasket;
    faller.speed = 6;
    faller.y = (overGround ? GroundY(state) : BasketY(state) - 24) - 3;
    return state;
}

std::vector<What> Kinds(const std::vector<Happening>& happenings) {
    std::vector<What> kinds;
    for (const Happening& h : happenings) kinds.push_back(h.what);
    return kinds;
}

struct FallerCase {
    const char* name;
    Kind kind;
    float offset;      // from the basket's centre
    bool overGround;   // placed just above the grass instead of the rim
    std::vector<What> happened;
    int score, lives, streakAfter;
};

TEST(OrchardRules, WhatAFallerDoesAtTheRimAndOnTheGrass) {
    const FallerCase cases[] = {
        {"apple into the basket", Kind::Apple, 10, false, {What::Caught}, 10, 3, 3},
        {"apple at the basket's edge", Kind::Apple, 60, false, {What::Caught}, 10, 3, 3},
        {"apple past the basket", Kind::Apple, 70, false, {}, 0, 3, 2},
        {"apple on the grass", Kind::Apple, 300, true, {What::Dropped}, 0, 2, 0},
        {"stone into the basket", Kind::Stone, -20, false, {What::HitByStone}, 0, 2, 0},
        {"stone on the grass", Kind::Stone, 300, true, {}, 0, 3, 2},
        {"golden apple into the basket", Kind::Golden, 0, false, {What::CaughtGolden, What::Badge}, 100, 3, 3},
        {"golden apple on the grass", Kind::Golden, 300, true, {What::Dropped}, 0, 3, 0},
    };
    for (const FallerCase& c : cases) {
        SCOPED_TRACE(c.name);
        OrchardState state = OneFaller(c.kind, c.offset, c.overGround);
        state.streak = 2;
        std::vector<Happening> happenings;
        Step(state, {}, happenings);
        EXPECT_EQ(Kinds(happenings), c.happened);
        EXPECT_EQ(state.score, c.score);
        EXPECT_EQ(state.lives, c.lives);
        EXPECT_EQ(state.streak, c.streakAfter);
    }
}

struct BadgeCase {
    const char* name;
    int caughtBefore, streakBefore;
    uint32_t earnedBefore;
    std::vector<int> awarded;
};

TEST(OrchardRules, BadgesComeOnceWhenTheirCountIsReached) {
    const BadgeCase cases[] = {
        {"nothing yet", 5, 5, 0, {}},
        {"the tenth in a row", 9, 9, 0, {kBadgeTenInARow}},
        {"ten in a row again", 15, 12, 1u << (kBadgeTenInARow - 1), {}},
        {"the twenty-fifth apple", 24, 3, 0, {kBadgeFullBasket}},
        {"both at once", 24, 9, 0, {kBadgeFullBasket, kBadgeTenInARow}},
    };
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        OrchardState state = OneFaller(Kind::Apple, 0, false);
        state.caught = c.caughtBefore;
        state.streak = c.streakBefore;
        state.badges = c.earnedBefore;
        std::vector<Happening> happenings;
        Step(state, {}, happenings);
        std::vector<int> awarded;
        for (const Happening& h : happenings)
            if (h.what == What::Badge) awarded.push_back(h.badge);
        EXPECT_EQ(awarded, c.awarded);
    }
}

TEST(OrchardRules, TheLastHeartEndsTheGameAfterItsGameOver) {
    OrchardState state = OneFaller(Kind::Stone, 0, false);
    state.lives = 1;
    std::vector<Happening> happenings;
    Step(state, {}, happenings);
    EXPECT_EQ(state.phase, phase::Over);
    for (int frame = 1; frame < kOverFrames; ++frame) Step(state, {true, false, true}, happenings);
    EXPECT_EQ(state.endCode, 0);
    const float basketBefore = state.basketX;
    Step(state, {}, happenings);
    EXPECT_EQ(state.endCode, 1);
    EXPECT_EQ(state.basketX, basketBefore);  // nothing moves once the game is over
}

TEST(OrchardRules, TheBasketStaysOnTheScreen) {
    OrchardState state;
    orchard::SetUp(state, 1, 1280, 960);
    std::vector<Happening> happenings;
    for (int frame = 0; frame < 200; ++frame) Step(state, {true, false, true}, happenings);
    EXPECT_GE(state.basketX, 0);
    for (int frame = 0; frame < 200; ++frame) Step(state, {false, true, false}, happenings);
    EXPECT_LE(state.basketX, 1280);
}

TEST(OrchardRules, EveryInputSurvivesItsRecordedWord) {
    for (uint16_t word = 0; word < 8; ++word) EXPECT_EQ(InputWord(InputFromWord(word)), word);
}

// The music and every other part of the program draw from the shared
// generator while a game runs; a recorded game must still play back the same.
TEST(OrchardRules, AGameDependsOnlyOnItsPathAndInputs) {
    const auto play = [](int path, bool drawSharedBetweenFrames) {
        ResetRandom();
        OrchardState state;
        orchard::SetUp(state, path, 1280, 960);
        std::vector<Happening> happenings;
        for (int frame = 0; frame < 5000 && state.endCode == 0; ++frame) {
            const uint16_t word = uint16_t((frame / 37) % 8);
            Step(state, InputFromWord(word), happenings);
            if (drawSharedBetweenFrames) RandInt(1, 100);
        }
        return std::vector<int>{state.score, state.frame, state.caught, state.lives, state.endCode,
                                int(happenings.size())};
    };
    for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(path);
        const std::vector<int> alone = play(path, false);
        EXPECT_EQ(alone, play(path, true));
        EXPECT_EQ(alone[4], 1);  // the game ended on its own
    }
    EXPECT_NE(play(0, false), play(2, false));  // the paths differ
}

}  // namespace
