/*
 * Tests display setup. BuildModeListFrom filters offered modes into 1-based width and height
 * tables and finds the wanted size's index. ChooseVirtualResolution picks the virtual size and
 * widescreen setting from the display's aspect. SetupDisplay runs the whole sequence on an
 * offscreen display. All three work through globals: Settings, the mode tables,
 * displayWidth/displayHeight, displayReady and notifications. The fixtures reset these around
 * every test and keep a log open so each test can read back the lines it caused. SetupDisplay
 * tests also cover the crash.dat marker, fullscreen fallback and a second setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display_setup.h"
#include "display/frame.h"
#include "platform/graphics.h"
#include "platform/testing/harness.h"
#include "platform/system.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "support/temp_folder.h"

namespace {

// The log opened in folder, closed and read back.
std::vector<std::string> LogLines(const testing_support::TempFolder& folder) {
    // folder is a fixture member, so it exists before SetUp opens the log; the log is closed
    // before its Debug.txt is read.
    CloseLog();
    std::vector<std::string> lines;
    platform::ReadTextLines((folder.path() / "Debug.txt").string(), lines);
    return lines;
}

// Matches whole lines only, so a line with extra text does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class DisplaySetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        ResetDisplayState();
        OpenLog();
    }
    void TearDown() override {
        CloseLog();
        ResetSettings();
        ResetDisplayState();
    }
    testing_support::TempFolder folder;
};

// Of the nine offered modes, five are kept in order of first appearance. The 16-bit and 75 Hz
// repeats of 1024x768 are dropped, as are 1360x768 and 1280x1024. The wanted 1280x800 is the third
// kept entry, so modeIndex is 3 and the display size follows it.
TEST_F(DisplaySetupTest, ModeListKeepsDistinctSizesOfTheThreeShapes) {
    Settings[setting::Width] = 1280;
    Settings[setting::Height] = 800;
    BuildModeListFrom({{1024, 768, 32, 60}, {1024, 768, 16, 60}, {1366, 768, 32, 60}, {1360, 768, 32, 60},
                       {1280, 1024, 32, 60}, {1280, 800, 32, 60}, {1920, 1080, 32, 60}, {1024, 768, 32, 75},
                       {800, 600, 32, 60}});
    ASSERT_EQ(modeCount, 5);
    const std::vector<std::pair<int, int>> expected = {{1024, 768}, {1366, 768}, {1280, 800}, {1920, 1080}, {800, 600}};
    for (int i = 1; i <= modeCount; ++i) {
        EXPECT_EQ(modeWidths[i], expected[i - 1].first) << i;
        EXPECT_EQ(modeHeights[i], expected[i - 1].second) << i;
    }
    EXPECT_EQ(Settings[setting::modeIndex], 3);
    EXPECT_EQ(displayWidth, 1280);
    EXPECT_EQ(displayHeight, 800);
}

// The wanted 1360x768 is not kept, so modeIndex 0 marks no entry and the wanted size is replaced
// by 800x600.
TEST_F(DisplaySetupTest, UnlistedWantedSizeGivesWayToTheCurrentDisplay) {
    Settings[setting::Width] = 1360;
    Settings[setting::Height] = 768;
    BuildModeListFrom({{1360, 768, 32, 60}, {1920, 1080, 32, 60}});
    EXPECT_EQ(modeCount, 1);
    EXPECT_EQ(Settings[setting::Width], 800);
    EXPECT_EQ(Settings[setting::Height], 600);
    EXPECT_EQ(Settings[setting::modeIndex], 0);
}

// The tables take 2499 entries, so building stops at 9996x7497. The wanted 10400x7800 (k = 2600)
// is never reached, giving index 0 and the 800x600 fallback.
TEST_F(DisplaySetupTest, ModeListStopsWhenTheTablesAreFull) {
    std::vector<platform::DisplayMode> modes;
    for (int k = 1; k <= 3000; ++k) modes.push_back({4 * k, 3 * k, 32, 60});
    Settings[setting::Width] = 4 * 2600;
    Settings[setting::Height] = 3 * 2600;
    BuildModeListFrom(modes);
    EXPECT_EQ(modeCount, 2499);
    EXPECT_EQ(modeWidths[2499], 4 * 2499);
    EXPECT_EQ(Settings[setting::modeIndex], 0);
    EXPECT_EQ(Settings[setting::Width], 800);
}

TEST_F(DisplaySetupTest, VirtualResolutionFollowsTheAspect) {
    struct Case {
        int width, height, virtualW, virtualH, wide;
        const char* log;
    };
    // 4:3 and 5:4 displays get 1280x960 with widescreen off. 16:9 displays get 1600x900, and 16:10
    // displays get 1440x900 with the "mode B" log line.
    const Case cases[] = {
        {1024, 768, 1280, 960, 0, nullptr},
        {1600, 1200, 1280, 960, 0, nullptr},
        {1280, 1024, 1280, 960, 0, nullptr},
        {1366, 768, 1600, 900, 1, "\tWidescreen mode!"},
        {1280, 720, 1600, 900, 1, "\tWidescreen mode!"},
        {1920, 1080, 1600, 900, 1, "\tWidescreen mode!"},
        {1280, 800, 1440, 900, 1, "\tWidescreen mode B (10:16)!"},
        {1440, 900, 1440, 900, 1, "\tWidescreen mode B (10:16)!"},
        {1920, 1200, 1440, 900, 1, "\tWidescreen mode B (10:16)!"},
    };
    for (const Case& c : cases) {
        // Reopened for every case, because LogLines closes it; each case then expects only its own
        // lines, and a case that logs nothing reads back as one empty line.
        OpenLog();
        // Starts from the opposite value, so every case proves the setting is written and not just
        // left alone.
        Settings[setting::widescreen] = 1 - c.wide;
        displayWidth = c.width;
        displayHeight = c.height;
        ChooseVirtualResolution();
        EXPECT_EQ(virtualWidth, c.virtualW) << c.width << "x" << c.height;
        EXPECT_EQ(virtualHeight, c.virtualH) << c.width << "x" << c.height;
        EXPECT_EQ(Settings[setting::widescreen], c.wide) << c.width << "x" << c.height;
        // The chosen size must also reach the platform, not only the globals.
        EXPECT_EQ(platform::VirtualWidth(), c.virtualW);
        const std::vector<std::string> lines = LogLines(folder);
        EXPECT_EQ(lines, c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{""})
            << c.width << "x" << c.height;
    }
}

// SetupDisplay on the offscreen display, with the real asset steps behind it,
// run in a game folder inside a data folder as the program runs.
class SetupDisplayTest : public DisplaySetupTest {
protected:
    void SetUp() override {
        DisplaySetupTest::SetUp();
        // These folders are relative to the current directory, and the test then enters Files/290.
        std::filesystem::create_directories("Files/Common");
        std::filesystem::create_directories("Files/290");
        platform::ChangeDir("Files/290/");
        platform::harness::Reset();
        platform::harness::UseManualClock(0);
        platform::harness::SetFrameCost(100);  // a slow machine keeps the engine test short
        ASSERT_TRUE(platform::InitPlatform());
        ResetFrameState();
    }
    void TearDown() override {
        // The display is closed before the harness and frame state are reset, and the base
        // teardown then closes the log last.
        platform::CloseDisplay();
        platform::harness::Reset();
        ResetFrameState();
        DisplaySetupTest::TearDown();
    }
};

TEST_F(SetupDisplayTest, FirstSetupOpensAWindowAndLogsItsSteps) {
    SetupDisplay();
    EXPECT_FALSE(displayFailed);
    EXPECT_TRUE(platform::DisplayIsOpen());
    EXPECT_EQ(platform::DisplayPixelWidth(), 800);
    EXPECT_FALSE(platform::FileExists("crash.dat"));
    const std::vector<std::string> lines = LogLines(folder);
    // Besides the five fixed opening lines, the closing separator must also be present.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"", "-=-=-=-=-=-=-=-=-=-=-=-=-=-", "Applying Graphical Settings",
                                        "\tUsing OpenGL Driver", "\tResolution : 800x600,0"}));
    // The driver asked for is a wish; the log names the processor only when it draws instead of a GPU.
    const bool fellBack = platform::ActiveRendererName() == "software";
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("\tDrawing with software", 0) == 0; }),
              fellBack);
    EXPECT_EQ(lines.back(), "-=-=-=-=-=-=-=-=-=-=-=-=-=-");
}

// With crash.dat present, engine 0 becomes 1 and logs the DirectX 9 line, while engine 2 stays 2.
// No OpenGL line is logged in either case.
TEST_F(SetupDisplayTest, CrashMarkerSwitchesOpenGLToDirectX9Only) {
    struct Case {
        int engine, expected;
        const char* line;
    };
    const Case cases[] = {{0, 1, "\tUsing DirectX 9 Driver"}, {2, 2, "\tUsing DirectX 7 Driver"}};
    for (const Case& c : cases) {
        // Marks where each case's log begins, so the lines can be split between cases afterwards.
        Log("next case");
        // Opening and closing a writer leaves an empty crash.dat for the next setup to find.
        platform::CloseTextWriter(platform::OpenTextWriter("crash.dat"));
        Settings[setting::GFXEngine] = c.engine;
        Settings[setting::ESS] = 0;  // the engine test of the last case may have set it
        SetupDisplay();
        EXPECT_EQ(Settings[setting::GFXEngine], c.expected);
        EXPECT_FALSE(platform::FileExists("crash.dat"));  // removed once the setup completed
        platform::CloseDisplay();
        // Cleared so the next case runs as a first setup again.
        displayReady = 0;
    }
    const std::vector<std::string> lines = LogLines(folder);
    // The reverse search finds the last marker; base() then points just past it. So [begin,
    // second) holds case 0's lines and [second, end) holds case 1's.
    const auto second = std::find(lines.rbegin(), lines.rend(), "next case").base();
    EXPECT_TRUE(Contains({lines.begin(), second}, cases[0].line));
    EXPECT_TRUE(Contains({second, lines.end()}, cases[1].line));
    EXPECT_FALSE(Contains(lines, "\tUsing OpenGL Driver"));
}

// 1000x700 is not offered full-screen, so the window opens at that size with depth 0 and a single
// notification of kind 1. Settings[Fullscreen] is kept at 1; only this opening is windowed.
TEST_F(SetupDisplayTest, FullscreenWithoutAModeFallsBackToAWindowWithANotice) {
    Settings[setting::Fullscreen] = 1;
    displayWidth = 1000;  // no display offers a full-screen mode of this size
    displayHeight = 700;
    Settings[setting::Width] = 1000;
    Settings[setting::Height] = 700;
    SetupDisplay();
    EXPECT_EQ(Settings[setting::Fullscreen], 1);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications.front().txt, "Can't set to fullscreen in this resolution.");
    EXPECT_EQ(notifications.front().c, 1);
    EXPECT_TRUE(Contains(LogLines(folder), "\tResolution : 1000x700,0"));
    EXPECT_EQ(platform::DisplayPixelWidth(), 1000);
}

// A listed full-screen size opens with no notification at depth 32; here the desktop size is entry
// 1 of the mode list.
TEST_F(SetupDisplayTest, FullscreenAtAListedSizeOpensAt32Bits) {
    // The offscreen desktop is a four-byte-a-pixel mode: a 32-bit mode.
    const platform::DisplayMode desktop = platform::GetDisplayMode(0);
    ASSERT_GT(desktop.width, 0);
    Settings[setting::Fullscreen] = 1;
    Settings[setting::Width] = desktop.width;
    Settings[setting::Height] = desktop.height;
    SetupDisplay();
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(Settings[setting::modeIndex], 1);
    EXPECT_TRUE(Contains(LogLines(folder), "\tResolution : " + std::to_string(desktop.width) + "x" +
                                               std::to_string(desktop.height) + ",32"));
}

TEST_F(SetupDisplayTest, SecondSetupClosesTheDisplayFirst) {
    SetupDisplay();
    // A nonzero displayReady makes the next setup a change in game, which closes the open display
    // before reopening it.
    displayReady = 1;
    // Cleared because the first setup's engine test may have set it.
    Settings[setting::ESS] = 0;
    SetupDisplay();
    EXPECT_TRUE(Contains(LogLines(folder), "\tChanged Graphics Mode ingame."));
    EXPECT_TRUE(platform::DisplayIsOpen());
}

// A later setup whose size cannot be opened (here none at all) goes back to
// the 800x600 window instead of leaving the player without one.
TEST_F(SetupDisplayTest, LaterSetupThatCannotOpenFallsBackToTheDefaultWindow) {
    // Unlike the first-setup fallback, this one also rewrites the settings to an 800x600 window
    // and turns Fullscreen off. It adds a notification and still removes crash.dat.
    SetupDisplay();
    displayReady = 1;
    Settings[setting::ESS] = 0;
    Settings[setting::Fullscreen] = 1;
    displayWidth = displayHeight = 0;
    Settings[setting::Width] = Settings[setting::Height] = 0;
    SetupDisplay();
    EXPECT_TRUE(platform::DisplayIsOpen());
    EXPECT_EQ(platform::DisplayPixelWidth(), 800);
    EXPECT_EQ(Settings[setting::Width], 800);
    EXPECT_EQ(Settings[setting::Height], 600);
    EXPECT_EQ(Settings[setting::Fullscreen], 0);
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.back().txt, "That display mode could not be opened: back to an 800x600 window.");
    EXPECT_FALSE(platform::FileExists("crash.dat"));
}

}  // namespace
