#include <algorithm>
#include <string>
#include <vector>

#include "display/draw_helpers.h"
#include "display/engine_test.h"
#include "frame_fixture.h"
#include "platform/system.h"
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

    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

const char* const kLowerLimits = "Settings Overwritten, Set to Default Lower Limits at 30fps.";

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
        if (present == 231) platform::harness::SetFrameCost(10);
    });
    const std::vector<std::string> log = Run();
    EXPECT_EQ(spriteBudget[1], 8999);
    EXPECT_EQ(Settings[setting::ESS], 0);
    EXPECT_FALSE(Has(log, kLowerLimits));
}

TEST_F(EngineTestTest, SlowSystemAlreadyOnAimsAt30AndSaysSo) {
    Settings[setting::ESS] = 1;
    const std::vector<std::string> log = Run();
    EXPECT_TRUE(Has(log, "Aiming for 30,2"));
    EXPECT_TRUE(Has(log, "\tMaximum Sprites Allowed for 30 Frames Per Second"));
    EXPECT_EQ(spriteBudget[1], 17999);
    EXPECT_TRUE(Has(log, kLowerLimits));
}

}  // namespace
