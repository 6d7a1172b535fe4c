#include "program/closing_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/testing/harness.h"
#include "scores/scores.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "support/framework_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::harness::ProcessExit;


// An input change made after the given pass of the closing screen's waits.
struct InputEvent {
    int pass;
    int vk;  // a key, or 0 for mouse button 2
    bool down;
};

struct WaitCase {
    const char* name;
    std::vector<int> heldFromTitle;  // keys
    bool closeRequested;
    std::vector<InputEvent> script;
    int passes;  // waiting passes before the program ended
};

// The data folder with the game folder current, the log open, as at the end of a run.
class ClosingScreenTest : public testing::Test {
protected:
    void SetUp() override {
        platform::harness::Reset();
        platform::harness::UseManualClock(5000);
        platform::harness::ThrowOnExit(true);
        ASSERT_TRUE(testing_support::OpenStandardDisplay());
        ResetSettings();
        ResetControls();
        ResetScores();
        ResetDrawHelpers();
        fs::create_directory("290");
        OpenLog();
        platform::ChangeDir("290/");
    }
    void TearDown() override {
        platform::harness::SetIdleHook(nullptr);
        CloseLog();
        platform::CloseDisplay();
        platform::harness::Reset();
    }

    // Runs the closing screen to its end; returns the exit code and counts the waiting passes.
    int Close(const std::vector<InputEvent>& script = {{1, key::Space, true}}) {
        passes = 0;
        platform::harness::SetIdleHook([this, script] {
            ++passes;
            for (const InputEvent& e : script) {
                if (e.pass != passes) continue;
                if (e.vk == 0)
                    platform::harness::SetMouseButton(2, e.down);
                else
                    platform::harness::SetKey(e.vk, e.down);
            }
            if (passes == 10000) platform::harness::SetKey(key::Space, true);  // a test gone wrong still ends
        });
        try {
            ClosingScreen();
        } catch (const ProcessExit& exit) {
            return exit.code;
        }
        return -1;
    }

    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        platform::ReadTextLines((folder.path() / "Debug.txt").string(), lines);
        return lines;
    }

    int passes = 0;
    testing_support::TempFolder folder;
};

// A player who kills the program on the thank-you page loses nothing.
TEST_F(ClosingScreenTest, SavesBeforeThePageAndEndsWithCodeZero) {
    bool setupOnDisk = false, scoresOnDisk = false;
    platform::harness::SetFrameHook([&](long long) {
        setupOnDisk = fs::exists(folder.path() / "Setup.ini");
        scoresOnDisk = fs::exists(folder.path() / "290" / "nuscores.dat");
    });
    EXPECT_EQ(Close(), 0);
    EXPECT_TRUE(setupOnDisk);
    EXPECT_TRUE(scoresOnDisk);
    EXPECT_EQ(platform::harness::PresentCount(), 1);
    EXPECT_FALSE(platform::DisplayIsOpen());

    const std::vector<std::string> lines = LogLines();  // the log is closed by now
    const std::vector<std::string> farewell = {"Closing Up", "", "Bye!", "", "Play again, soon!!"};
    ASSERT_GE(lines.size(), farewell.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), farewell);
}

TEST_F(ClosingScreenTest, UnwritableFilesNeitherHangNorCrash) {
    fs::create_directory(folder.path() / "Setup.ini");
    fs::create_directory(folder.path() / "290" / "nuscores.dat");
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(passes, 1);
}

class ClosingWaitTest : public ClosingScreenTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(ClosingWaitTest, EndsAfterPasses) {
    for (int vk : GetParam().heldFromTitle) platform::harness::SetKey(vk, true);
    platform::harness::RequestClose(GetParam().closeRequested);
    EXPECT_EQ(Close(GetParam().script), 0);
    EXPECT_EQ(passes, GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ClosingWaitTest,
    testing::Values(
        // Letting go of Escape is not a press: the page waits for a new one.
        WaitCase{"EscapeHeldFromTitle", {key::Escape}, false, {{10, key::Escape, false}, {30, key::Space, true}}, 30},
        WaitCase{"EscapeReleasedAndPressedAgain",
                 {key::Escape},
                 false,
                 {{10, key::Escape, false}, {20, key::Escape, true}},
                 20},
        // An input held past 120 passes ends the release wait, then the press wait at once.
        WaitCase{"HeldPastReleaseWait", {key::Space}, false, {}, 120},
        WaitCase{"AltF4HeldPastReleaseWait", {164, 115}, false, {}, 120},
        WaitCase{"CloseRequestEndsAfterReleaseWait", {}, true, {}, 120},
        WaitCase{"RightMouseButtonPresses", {}, false, {{5, 0, true}}, 5}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

}  // namespace
