/*
 * Exercises EngineTest(60, 2) on the fixture's offscreen screen and manual clock. Run wraps it in
 * OpenLog and CloseLog and reads Debug.txt back from the folder the fixture moved into. Each test
 * then checks the log together with spriteBudget, Settings[setting::ESS], overlayOn and the
 * harness's present count. Tests slow the machine with SetFrameCost, or react to single presents
 * through SetFrameHook, which is handed the running present count.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "display/engine_test.h"
#include "frame_fixture.h"
#include "platform/system.h"
#include "platform/testing/draw_recorder.h"
#include "shell/log.h"
#include "shell/settings.h"

namespace {

class EngineTestTest : public FrameScreenTest {
protected:
    // Runs the test and returns what it wrote to the log.
    std::vector<std::string> Run() {
        OpenLog();
        EngineTest(60, 2);
        CloseLog();
        std::vector<std::string> lines;
        platform::ReadTextLines("Debug.txt", lines);
        return lines;
    }

    // Matches whole lines only: a line that merely contains the text does not count.
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Expected in the log only when the run ends with ESS on, whether the test switched it on or found
// it on.
const char* const kLowerLimits = "Settings Overwritten, Set to Default Lower Limits at 30fps.";

// With no frame cost the rate holds through all 40 steps of 500 sprites, up to 20000, so the main
// budget is 20000 × 0.9 − 1 = 17999; the overlay turned on here is off afterwards.
TEST_F(EngineTestTest, MachineHoldingTheRateTo20000GetsNineTenthsLessOne) {
    overlayOn = 1;
    const std::vector<std::string> log = Run();
    EXPECT_EQ(spriteBudget[1], 17999);
    EXPECT_EQ(spriteBudget[2], 500);
    EXPECT_EQ(spriteBudget[3], 500);
    EXPECT_EQ(Settings[setting::ESS], 0);
    EXPECT_EQ(overlayOn, 0);
    const std::vector<std::string> expected = {"Starting Engine Test",
                                               "Aiming for 60,2",
                                               "Test Complete",
                                               "",
                                               "Engine Test Results",
                                               "",
                                               "\tMaximum Sprites Allowed for 60 Frames Per Second",
                                               "\tMain sprites : 17999",
                                               "\tGlowy Sprites : 500",
                                               "\tParticles : 500",
                                               "",
                                               ""};
    EXPECT_EQ(log, expected);
    // 1 present before the intro, 30 intro frames, 40 steps of 10 frames.
    EXPECT_EQ(platform::harness::PresentCount(), 1 + 30 + 400);
}

TEST_F(EngineTestTest, MachineDroppingAt1000IsSwitchedToTheSlowSystemMode) {
    platform::harness::SetFrameCost(10);  // 25 ms frames: 40 per second
    const std::vector<std::string> log = Run();
    // At 40 frames per second the run stops after the 1000 step and switches ESS on; the main
    // budget then reads 1000 while the log's count line shows 0.
    EXPECT_EQ(spriteBudget[1], 1000);
    EXPECT_EQ(spriteBudget[3], 500);
    EXPECT_EQ(Settings[setting::ESS], 1);
    EXPECT_TRUE(Has(log, "\tMain sprites : 0"));
    EXPECT_TRUE(Has(log, kLowerLimits));
    EXPECT_EQ(platform::harness::PresentCount(), 1 + 30 + 20) << "ends after the step of 1000";
}

TEST_F(EngineTestTest, RateFallingPartWayKeepsTheLastCountThatHeld) {
    // Frames turn slow after the step of 10000 sprites (present 1 + 30 + 20 * 10).
    platform::harness::SetFrameHook([](long long present) {
        // Present 231 is the last of the n = 10000 step (presents 222 to 231), so the slowdown
        // hits the 10500 step and the kept count is 10000 × 0.9 − 1 = 8999.
        if (present == 231) platform::harness::SetFrameCost(10);
    });
    const std::vector<std::string> log = Run();
    EXPECT_EQ(spriteBudget[1], 8999);
    EXPECT_EQ(Settings[setting::ESS], 0);
    EXPECT_FALSE(Has(log, kLowerLimits));
}

TEST_F(EngineTestTest, SlowSystemAlreadyOnAimsAt30AndSaysSo) {
    // The unslowed machine holds the 30 fps target at every step, so the budget is the same 17999
    // as at 60, yet the lower-limits line is still written.
    Settings[setting::ESS] = 1;
    const std::vector<std::string> log = Run();
    EXPECT_TRUE(Has(log, "Aiming for 30,2"));
    EXPECT_TRUE(Has(log, "\tMaximum Sprites Allowed for 30 Frames Per Second"));
    EXPECT_EQ(spriteBudget[1], 17999);
    EXPECT_TRUE(Has(log, kLowerLimits));
}

TEST_F(EngineTestTest, LogosSlideInThenEachStepDrawsOneMoreInvisibleSpriteThanItsCount) {
    // Stand-in handles: the recorder notes the draws, nothing is loaded.
    logoImage = 901;
    communityLogoImage = 902;
    iconsCrisp = 903;
    // The hook copies and then clears the recorder at each present, so each entry holds only the
    // draws made since the previous present.
    std::map<long long, std::vector<platform::DrawRecord>> frames;  // by present
    platform::harness::SetFrameHook([&](long long present) {
        frames[present] = platform::RecordedDraws();
        platform::ClearRecordedDraws();
    });
    platform::StartDrawRecording();
    Run();
    platform::StopDrawRecording();
    platform::harness::SetFrameHook(nullptr);
    logoImage = communityLogoImage = iconsCrisp = 0;

    const auto drawsOf = [&](long long present, platform::Handle image) {
        std::vector<platform::DrawRecord> draws;
        for (const auto& d : frames[present])
            if (d.kind == platform::DrawKind::Image && d.handle == image) draws.push_back(d);
        return draws;
    };
    // Present 1 comes before the intro; presents 2 to 31 are the intro's n = 500 to 15000.
    const struct {
        long long present;
        float s;
    } intro[] = {{2, 1.0f / 15 - 1}, {16, 0}, {31, 1}};
    for (const auto& c : intro) {
        SCOPED_TRACE(c.present);
        const auto logo = drawsOf(c.present, 901), community = drawsOf(c.present, 902);
        ASSERT_EQ(logo.size(), 1u);
        ASSERT_EQ(community.size(), 1u);
        EXPECT_NEAR(logo[0].x, 0.3f * c.s * 1280, 0.01);
        // y stays at 0.3 × 960 = 288 for the logo and 0.7 × 960 = 672 for the community logo,
        // while their x values mirror about the width.
        EXPECT_NEAR(logo[0].y, 288, 0.01);
        EXPECT_NEAR(community[0].x, 1280 - 0.3f * c.s * 1280, 0.01);
        EXPECT_NEAR(community[0].y, 672, 0.01);
        EXPECT_FLOAT_EQ(logo[0].scaleX, 1.5f);
        EXPECT_TRUE(drawsOf(c.present, 903).empty());
    }
    // Then ten frames of each step: n = 500 from present 32, n = 1000 from present 42.
    const struct {
        long long present;
        size_t sprites;
    } steps[] = {{32, 501}, {41, 501}, {42, 1001}};
    for (const auto& c : steps) {
        SCOPED_TRACE(c.present);
        const auto sprites = drawsOf(c.present, 903);
        ASSERT_EQ(sprites.size(), c.sprites);
        for (const auto& d : sprites) {
            ASSERT_EQ(d.frame, 0);
            ASSERT_EQ(d.alpha, 0);
            ASSERT_EQ(d.red + d.green + d.blue, 0);
            ASSERT_EQ(d.scaleX, 2);
            ASSERT_TRUE(d.rotation >= 1 && d.rotation <= 360);
            ASSERT_TRUE(d.x >= 1 && d.x <= 1280 && d.y >= 1 && d.y <= 960);
        }
        ASSERT_EQ(drawsOf(c.present, 902).size(), 1u);
        EXPECT_NEAR(drawsOf(c.present, 902)[0].x, 896, 0.01);
    }
}

}  // namespace
