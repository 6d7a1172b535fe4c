#include "display/pause_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "shell/clock.h"
#include "shell/random.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/testing/draw_recorder.h"
#include "platform/testing/harness.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "support/framework_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr long long kGiveUpFrame = 400;

// A key pressed (or released) at the present of the given menu frame: the
// menu reads Escape right after the present, every other input on the next frame.
struct KeyEvent {
    long long frame;
    int vk;
    bool down;
};

struct MenuCase {
    const char* name;
    std::vector<int> heldAtOpen;
    std::vector<KeyEvent> script;
    int result;
    long long lastFrame;  // the frame in which the menu closed
};

// The menu opened from a running game: 800x600 window, 1280x960 units, default controls.
class PauseMenuTest : public testing::Test {
protected:
    void SetUp() override {
        platform::harness::Reset();
        platform::harness::UseManualClock(10000);
        ASSERT_TRUE(testing_support::OpenStandardDisplay());
        ResetSettings();
        ResetControls();
        ResetFrameState();
        ResetDrawHelpers();
        lastFrameMs = ClockMs();
        pauseState = kPauseRunning;
        namedFonts[7] = platform::LoadFont(HERON_DATA_DIR "/Common/Blue Highway.ttf", 32, 4);
        // Escape is let go during the waits that draw nothing.
        platform::harness::SetIdleHook([] { platform::harness::SetKey(key::Escape, false); });
    }
    void TearDown() override {
        platform::harness::SetIdleHook(nullptr);
        platform::FreeFont(namedFonts[7]);
        namedFonts[7] = 0;
        platform::StopDrawRecording();
        platform::CloseDisplay();
        platform::harness::Reset();
    }

    // Runs the menu with the script and returns its result; lastFrame is the
    // number of menu frames presented.
    int Run(const std::vector<KeyEvent>& script, long long& lastFrame) {
        const long long before = platform::harness::PresentCount();
        platform::harness::SetFrameHook([&script, before](long long count) {
            const long long frame = count - before;
            for (const KeyEvent& e : script)
                if (e.frame == frame) platform::harness::SetKey(e.vk, e.down);
            if (frame == kGiveUpFrame) {
                ADD_FAILURE() << "the menu never closed";
                platform::harness::SetKey(key::Escape, true);
            }
        });
        const int result = PauseMenu();
        platform::harness::SetFrameHook(nullptr);
        lastFrame = platform::harness::PresentCount() - before;
        return result;
    }

    testing_support::TempFolder folder;
};

class PauseMenuCaseTest : public PauseMenuTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(PauseMenuCaseTest, ClosesWithResult) {
    for (int vk : GetParam().heldAtOpen) platform::harness::SetKey(vk, true);
    long long lastFrame = 0;
    EXPECT_EQ(Run(GetParam().script, lastFrame), GetParam().result);
    EXPECT_EQ(lastFrame, GetParam().lastFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PauseMenuCaseTest,
    testing::Values(
        MenuCase{"SpaceContinues", {}, {{1, key::Space, true}}, 1, 2},
        MenuCase{"ZChoosesToo", {}, {{1, key::Z, true}}, 1, 2},
        MenuCase{"DownThenSpaceQuits",
                 {},
                 {{1, key::Down, true}, {2, key::Down, false}, {3, key::Space, true}},
                 99,
                 4},
        MenuCase{"UpFromContinueSelectsQuit",
                 {},
                 {{1, key::Up, true}, {2, key::Up, false}, {3, key::Space, true}},
                 99,
                 4},
        MenuCase{"DownTwiceWrapsToContinue",
                 {},
                 {{1, key::Down, true},
                  {2, key::Down, false},
                  {3, key::Down, true},
                  {4, key::Down, false},
                  {5, key::Space, true}},
                 1,
                 6},
        // Held Down moves one step only: Escape then quits from "Quit".
        MenuCase{"DownHeldMovesOnce", {}, {{1, key::Down, true}, {10, key::Escape, true}}, 99, 10},
        MenuCase{"EscapeContinuesOnContinue", {}, {{5, key::Escape, true}}, 1, 5},
        // A button down when the menu opens counts only after it is let go.
        MenuCase{"ChooseHeldAtOpenWaitsForRelease",
                 {key::Space},
                 {{5, key::Space, false}, {6, key::Space, true}},
                 1,
                 7},
        // The Escape that opened the menu is let go before the first frame.
        MenuCase{"OpeningEscapeIsIgnored", {key::Escape}, {{2, key::Space, true}}, 1, 3}),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// Every frame repeats the same scatter of 180 titles over the game's frozen
// frame, which is grabbed at the display's pixel size.
TEST_F(PauseMenuTest, TitlesStandStillOverFrozenFrame) {
    std::vector<std::vector<platform::DrawRecord>> titlesByFrame;
    std::vector<int> imageWidths;
    platform::harness::SetFrameHook([&](long long) {
        titlesByFrame.emplace_back();
        for (const platform::DrawRecord& r : platform::RecordedDraws()) {
            if (r.kind == platform::DrawKind::Text && r.text == WindowTitle()) titlesByFrame.back().push_back(r);
            if (r.kind == platform::DrawKind::Image && r.handle != 0) imageWidths.push_back(platform::ImageWidth(r.handle));
        }
        platform::ClearRecordedDraws();
        if (titlesByFrame.size() == 2) platform::harness::SetKey(key::Escape, true);
    });
    platform::StartDrawRecording();
    PauseMenu();

    ASSERT_EQ(titlesByFrame.size(), 2u);
    ASSERT_EQ(titlesByFrame[0].size(), 180u);
    ASSERT_EQ(titlesByFrame[1].size(), 180u);
    for (size_t k = 0; k < 180; ++k) {
        EXPECT_EQ(titlesByFrame[0][k].x, titlesByFrame[1][k].x);
        EXPECT_EQ(titlesByFrame[0][k].y, titlesByFrame[1][k].y);
        EXPECT_EQ(titlesByFrame[0][k].red, titlesByFrame[1][k].red);
    }
    EXPECT_NE(titlesByFrame[0][0].x, titlesByFrame[0][1].x);  // scattered, not stacked
    EXPECT_EQ(imageWidths, std::vector<int>({800, 800}));
}

// After the menu the game's draws come from a clock seed, not from the scatter's fixed seed.
TEST_F(PauseMenuTest, ReseedsFromClockWhenClosing) {
    int32_t clockAtClose = 0;
    platform::harness::SetFrameHook([&clockAtClose](long long) {
        clockAtClose = ClockMs();
        platform::harness::SetKey(key::Escape, true);
    });
    PauseMenu();
    platform::harness::SetFrameHook(nullptr);
    const int32_t after = RandomState();
    SeedRandom(clockAtClose);
    EXPECT_EQ(RandomState(), after);
}

}  // namespace
