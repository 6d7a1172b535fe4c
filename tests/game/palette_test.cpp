/*
 * Tests of the palette as a table of targets and current colours. InitPalette sets the targets but
 * leaves the current colours black. Each FadePalette call moves every current component toward its
 * target by at most the step given. SetPaletteTarget replaces one entry's target, and
 * UsePaletteColour makes an entry the drawing colour.
 */
#include <gtest/gtest.h>

#include "game/palette.h"
#include "platform/graphics.h"

namespace {

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPalette();
        InitPalette();
    }
    // The table holds three components per entry, one after another, so entry 3's red sits in slot
    // 9 and 28 entries fill slots 0 to 83.
    int Current(int entry, int component) { return palette[3 * entry + component]; }
};

TEST_F(PaletteTest, CurrentColoursStayBlackUntilTheFirstFade) {
    for (int slot = 0; slot < 84; ++slot) EXPECT_EQ(palette[slot], 0);
}

TEST_F(PaletteTest, TargetsFormTheColourCubeAndLightRed) {
    FadePalette(1024);
    const struct {
        int entry, red, green, blue;
    } cases[] = {{0, 0, 0, 0},       {1, 0, 0, 128},     {3, 128, 0, 0},     {9, 0, 128, 0},
                 {13, 128, 128, 128}, {24, 255, 255, 0}, {26, 255, 255, 255}, {27, 255, 100, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(Current(c.entry, 0), c.red) << c.entry;
        EXPECT_EQ(Current(c.entry, 1), c.green) << c.entry;
        EXPECT_EQ(Current(c.entry, 2), c.blue) << c.entry;
    }
}

TEST_F(PaletteTest, FadeStepsTowardTheTargetWithoutOvershooting) {
    // Entry 3's red climbs from 0 to 128 by tens, then falls to a new target of 100.
    for (int call = 1; call <= 12; ++call) {
        FadePalette(10);
        EXPECT_EQ(Current(3, 0), 10 * call);
    }
    // A thirteenth step of ten would take 120 to 130, but the fade stops at the target of 128.
    FadePalette(10);
    EXPECT_EQ(Current(3, 0), 128);
    SetPaletteTarget(3, 100, 0, 0);
    FadePalette(20);
    // Moving down, 128 less 20 gives 108; the next step stops at the new target of 100, not at 88.
    EXPECT_EQ(Current(3, 0), 108);
    FadePalette(20);
    EXPECT_EQ(Current(3, 0), 100);
}

// A step of zero or less must not move any component, including backwards.
TEST_F(PaletteTest, StepsOfZeroOrLessChangeNothing) {
    FadePalette(0);
    FadePalette(-5);
    for (int slot = 0; slot < 84; ++slot) EXPECT_EQ(palette[slot], 0);
}

TEST_F(PaletteTest, EntriesOutsideTheTableUseTheMiddleGrey) {
    FadePalette(1024);
    for (int entry : {28, -1}) {
        // The drawing colour is set to something else first, so a colour left over from an earlier
        // call would show up as a failure.
        platform::SetColour(1, 2, 3);
        UsePaletteColour(entry, 0.5f);
        int r, g, b;
        platform::GetColour(r, g, b);
        EXPECT_EQ(r, 128);
        EXPECT_EQ(g, 128);
        EXPECT_EQ(b, 128);
        EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.5f);
    }
}

}  // namespace
