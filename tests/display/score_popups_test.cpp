/*
 * Checks the score popups. AddScore adds points to ScoreTotal and queues a popup at a world
 * position. Each DrawScorePopups call draws every queued popup as text in font 3, centred on its
 * point, shifted by the plugged game's viewScroll, a quarter unit higher and fainter each time,
 * and removes it after its 120th draw. The fixture opens a small software display scaled to
 * 1280x960 units. Draw() records the draws of one call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/assets.h"
#include "display/score_popups.h"
#include "platform/graphics.h"
#include "platform/testing/draw_recorder.h"
#include "shell/plugged_game.h"

namespace {

// The stand-in game's view: world y at the top of the screen.
float viewScroll = 0;

class PopupsTest : public ::testing::Test {
protected:
    // viewScroll is read through the plugged game, so a test can scroll the view between draws.
    // Popups are cleared first so no earlier test's entries remain.
    void SetUp() override {
        ResetScorePopups();
        viewScroll = 0;
        PluggedGame standIn;
        standIn.viewScroll = [] { return viewScroll; };
        PlugInGame(standIn);
        ASSERT_TRUE(platform::InitPlatform());
        platform::SelectBackend(2);  // software
        ASSERT_TRUE(platform::OpenDisplay(160, 120, 0, 60));
        platform::SetVirtualResolution(1280, 960);
        namedFonts[3] = platform::LoadFont(std::string(HERON_DATA_DIR) + "/Common/SVBasicManual.ttf", 16, 4);
    }
    void TearDown() override {
        platform::StopDrawRecording();
        platform::CloseDisplay();
        // All font slots are zeroed and an empty game is plugged in, so later tests see neither.
        namedFonts.fill(0);
        ResetScorePopups();
        PlugInGame({});
    }

    // The texts one DrawScorePopups call draws.
    std::vector<platform::DrawRecord> Draw() {
        platform::ClearRecordedDraws();
        platform::StartDrawRecording();
        DrawScorePopups();
        platform::StopDrawRecording();
        return platform::RecordedDraws();
    }

    // Where a text centred both ways on (x, y) has its top-left corner.
    static float Left(const std::string& text, int x) { return float(x - platform::TextWidth(text) / 2); }
    static float Top(const std::string& text, int y) { return float(y - platform::TextHeight(text) / 2); }
};

// From (100, 200) the first draw has already risen a quarter unit to 199.75, whose whole part 199
// is the centre used. Alpha is 119/120.
TEST_F(PopupsTest, FirstDrawIsCentredAQuarterUnitHigherInItsColour) {
    AddScore(10, 100, 200, 255, 0, 0);
    EXPECT_EQ(ScoreTotal, 10);
    const std::vector<platform::DrawRecord> draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    platform::SetFont(namedFonts[3]);
    EXPECT_EQ(draws[0].text, "10");
    EXPECT_EQ(draws[0].handle, namedFonts[3]);
    EXPECT_EQ(draws[0].x, Left("10", 100));
    EXPECT_EQ(draws[0].y, Top("10", 199));  // 199.75 truncated
    EXPECT_EQ(draws[0].red, 255);
    EXPECT_EQ(draws[0].green, 0);
    EXPECT_FLOAT_EQ(draws[0].alpha, 119.0f / 120);
}

// Zero and negative points still make popups. After 119 draws the counter t stands at 1. The 120th
// draw shows alpha 0 at 50 - 120 * 0.25 = 20 and then removes both popups.
TEST_F(PopupsTest, PopupLivesFor120DrawsWhateverItsPoints) {
    AddScore(0, 50, 50, 1, 2, 3);
    AddScore(-5, 60, 60, 1, 2, 3);
    EXPECT_EQ(ScoreTotal, -5);
    std::vector<platform::DrawRecord> draws = Draw();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].text, "0");
    EXPECT_EQ(draws[1].text, "-5") << "added later, drawn later, on top";
    for (int call = 2; call < 120; ++call) Draw();
    ASSERT_EQ(popupList.size(), 2u);
    EXPECT_EQ(popupList.front().t, 1);
    draws = Draw();  // the 120th
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].alpha, 0);
    platform::SetFont(namedFonts[3]);
    EXPECT_EQ(draws[0].y, Top("0", 20)) << "30 units above the start";
    EXPECT_TRUE(popupList.empty());
    EXPECT_TRUE(Draw().empty());
}

// The popup keeps its world y and is shifted by the scroll: 1000 - 0.25 - 600 = 399.75 on the
// first draw, 999.5 - 700 = 299.5 on the second, and only the whole parts are used.
TEST_F(PopupsTest, PopupStaysAtItsWorldPlaceAsTheViewScrolls) {
    AddScore(3, 100, 1000, 255, 255, 255);
    viewScroll = 600;
    platform::SetFont(namedFonts[3]);
    EXPECT_EQ(Draw()[0].y, Top("3", 399));  // 999.75 - 600
    viewScroll = 700;
    EXPECT_EQ(Draw()[0].y, Top("3", 299));  // 999.5 - 700
}

}  // namespace
