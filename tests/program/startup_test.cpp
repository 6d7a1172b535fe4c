/*
 * Runs StartUp in a temporary folder under the harness's manual clock. It then checks where
 * StartUp leaves the working directory, the clock, the display, controls, settings and the log.
 * Each test starts from a reset harness with the clock at 0. Tear-down closes the log and display
 * and resets every shared table StartUp fills, so the next test starts from defaults. Other tests
 * plug in another game's identity, time the minimum loading wait across a wrapping counter, run
 * with no data folder, and run with no display reachable, using ScopedEnvironment to put the
 * environment back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/effects.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/testing/harness.h"
#include "program/startup.h"
#include "scores/scramble.h"
#include "shell/clock.h"
#include "shell/identity.h"
#include "shell/log.h"
#include "shell/plugged_game.h"
#include "shell/settings.h"
#include "shell/setup_file.h"
#include "support/stand_in_identity.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace harness = platform::harness;

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    platform::ReadTextLines(path.string(), lines);
    return lines;
}

// Every log begins with these eight lines: the engine name, the week and the title, each followed
// by a 28-dash rule, then a blank line and "Loading".
const std::vector<std::string> kBanner = {
    "Velmar's Cobblestone Engine", std::string(28, '-'), "Week #290", std::string(28, '-'),
    "#290 : One Heron Wren",       std::string(28, '-'), "",          "Loading"};

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness::Reset();
        harness::UseManualClock(0);
        harness::SetFrameCost(100);  // a slow machine keeps the engine test short
    }
    // The log and display are closed before the harness is reset. Then every table StartUp fills
    // is reset, so a later test never sees this one's controls, settings or display state.
    void TearDown() override {
        CloseLog();
        platform::CloseDisplay();
        harness::Reset();
        ResetSettings();
        ResetControls();
        ResetEffects();
        ResetDisplayState();
        ResetDrawHelpers();
        ResetFrameState();
    }
    testing_support::TempFolder folder;
};

TEST_F(StartUpTest, ReachesTheGameFolderAfterTheMinimumLoadingTime) {
    // These are made relative to the current directory, which the missing-folder test shows is
    // folder's path.
    fs::create_directories("Files/Common");
    fs::create_directories("Files/290");
    ASSERT_TRUE(StartUp(folder.path().string()));

    EXPECT_EQ(fs::current_path(), folder.path() / "Files" / "290");
    // 2500 ms on the manual clock is the minimum loading time.
    EXPECT_GE(ClockMs(), 2500);
    EXPECT_TRUE(platform::DisplayIsOpen());
    EXPECT_EQ(ControlTable[action::Button1], 90);
    EXPECT_EQ(Settings[setting::Master], 50);

    const std::vector<std::string> lines = ReadLines(folder.path() / "Files" / "Debug.txt");
    std::vector<std::string> firstRun = kBanner;
    // After the banner come the audio, resolution, setup and score lines in this order; the lines
    // after them are not checked, except that the last is "Finished Loading".
    firstRun.insert(firstRun.end(), {"Setting Audio Driver", "Set Audio Driver", "", "\tRequested Resolution : 800x600",
                                     "\tSetup Loaded", "", "Grabbing Previous Scores", ""});
    ASSERT_GT(lines.size(), firstRun.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + firstRun.size()), firstRun);
    EXPECT_EQ(lines.back(), "Finished Loading");
}

// Another game plugged in: its folder, its banner, its built key and its
// run-wide values, with nothing of ours left in them.
TEST_F(StartUpTest, AnotherGamesIdentityNamesItsFolderBannerKeyAndRunWideValues) {
    GameIdentity other = testing_support::StandInIdentity();
    other.weekNumber = 7;
    other.titleMain = "Spool Set";
    other.titleTail = "Nine";
    other.mouseGame = 1;
    other.redefinablePlayers = 2;
    other.badgeSlots = 9;
    PlugInIdentity(other);
    fs::create_directories("Files/Common");
    fs::create_directories("Files/007");
    const bool started = StartUp(folder.path().string());
    // These values are copied before the test identity and these globals are put back. That way an
    // assertion failing below cannot leave the other game plugged in for later tests.
    const int mouse = mouseGame, players = redefinablePlayers, badges = badgeSlots;
    const size_t keyLength = builtKey.size();
    testing_support::PlugInTestIdentity();
    mouseGame = 0;
    redefinablePlayers = 4;
    badgeSlots = 16;
    ResetScrambleKey();
    ASSERT_TRUE(started);

    // Week 7 names the game folder "007", padded to three digits.
    EXPECT_EQ(fs::current_path(), folder.path() / "Files" / "007");
    const std::vector<std::string> lines = ReadLines(folder.path() / "Files" / "Debug.txt");
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Week #7");
    EXPECT_EQ(lines[4], "#7 : Spool Set Nine");
    // "Spool Set Nine" has 14 characters, so the key is 2 * (14 + 21) = 70 long.
    EXPECT_EQ(keyLength, 2u * (std::string("Spool Set Nine").size() + 21));
    EXPECT_EQ(mouse, 1);
    EXPECT_EQ(players, 2);
    EXPECT_EQ(badges, 9);
}

// Display setup and loading take at least 2.5 s together: a machine that
// loaded in 1 s waits 1.5 s more, one that took longer does not wait, and a
// millisecond counter that wraps during loading changes nothing.
TEST_F(StartUpTest, MinimumLoadingTimeWaitsOnlyForWhatIsLeft) {
    struct Case {
        uint32_t loadingStartMs;
        uint32_t loadingMs;
        uint32_t expectedWaitMs;
    };
    // 1000 ms of loading waits 1500, none waits the full 2500, and 2500 or more waits nothing. The
    // last case starts 1024 ms before the 32-bit counter wraps.
    const Case cases[] = {
        {0, 1000, 1500}, {5000, 0, 2500}, {0, 2500, 0}, {0, 4000, 0}, {0xFFFFFC00u, 1000, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loadingStartMs << " + " << c.loadingMs);
        harness::UseManualClock(c.loadingStartMs);
        // From 0xFFFFFC00 the signed reading is -1024. After 1000 ms of loading it is -24, and the
        // 1500 ms wait carries it past zero.
        const int32_t t0 = ClockMs();
        harness::AdvanceClock(c.loadingMs);
        WaitForMinimumLoadingTime(t0);
        // The elapsed time is taken in unsigned arithmetic, so the difference stays right across
        // the wrap.
        EXPECT_EQ(static_cast<uint32_t>(ClockMs()) - c.loadingStartMs, c.loadingMs + c.expectedWaitMs);
    }
}

TEST_F(StartUpTest, MissingDataFolderIsNamedAndTheProgramWorksWhereItIs) {
    ::testing::internal::CaptureStderr();
    const bool started = StartUp(folder.path().string());
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(started);
    // Standard error must name the missing Files/ folder by its full path, yet StartUp still
    // returns true.
    EXPECT_NE(error.find((folder.path() / "Files/").string()), std::string::npos) << error;
    const std::vector<std::string> lines = ReadLines(folder.path() / "Debug.txt");
    ASSERT_GE(lines.size(), kBanner.size());
    // With no Files folder, the log is written in folder itself and still opens with the banner.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), kBanner);

    // Every "../" that pairs with a failed way in stays put: the setup file,
    // written from the game folder through "..", lands beside the log, and a
    // second display setup does not climb out either.
    EXPECT_EQ(fs::current_path(), folder.path());
    WriteSetupFile();
    SetupDisplay();
    EXPECT_EQ(fs::current_path(), folder.path());
    EXPECT_TRUE(fs::exists(folder.path() / "Setup.ini"));
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "Setup.ini"));
}

// Sets environment variables for its lifetime (nullptr unsets one), then
// puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name);
            // The earlier value is copied into a string, since the pointer getenv returns may not
            // survive the setenv that follows.
            saved_.push_back({name, before != nullptr, before ? before : ""});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const Saved& s : saved_) {
            if (s.present)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        // present tells unset apart from set-to-empty, so the destructor unsets a variable that
        // was absent instead of setting it to "".
        bool present;
        std::string value;
    };
    std::vector<Saved> saved_;
};

// No display: a video driver that cannot start, or no desktop session at all,
// where SDL would quietly draw into memory and the game would run unseen.
TEST_F(StartUpTest, NoDisplayIsReportedOnStandardErrorAndInTheLog) {
    const fs::path runtime = folder.path() / "runtime";  // no Wayland socket in it
    fs::create_directories(runtime);
    const struct {
        const char* what;
        const char* videoDriver;
    } cases[] = {{"a driver that cannot start", "no-such-video-driver"}, {"no desktop session", nullptr}};
    for (const auto& c : cases) {
        fs::create_directories(folder.path() / "Files/290");
        fs::remove(folder.path() / "Files/Debug.txt");
        // The platform is shut down before each case, so it starts again under the changed
        // environment.
        platform::ShutdownPlatform();
        std::string error;
        bool started = false;
        {
            const ScopedEnvironment environment{{"SDL_VIDEODRIVER", c.videoDriver},
                                                {"DISPLAY", nullptr},
                                                {"WAYLAND_DISPLAY", nullptr},
                                                {"XDG_RUNTIME_DIR", runtime.c_str()}};
            ::testing::internal::CaptureStderr();
            started = StartUp(folder.path().string());
            error = ::testing::internal::GetCapturedStderr();
            platform::CloseDisplay();
            platform::ShutdownPlatform();
        }
        // The log is closed before it is read back, so every line written is on disk.
        CloseLog();
        EXPECT_FALSE(started) << c.what;
        const std::string line = "One Heron Wren could not open a display: ";
        EXPECT_EQ(error.find(line), 0u) << c.what << ": " << error;
        const std::vector<std::string> lines = ReadLines(folder.path() / "Files" / "Debug.txt");
        // The log must hold exactly the banner plus one line, and that line must equal the
        // standard error text without its newline.
        ASSERT_EQ(lines.size(), kBanner.size() + 1) << c.what;
        EXPECT_EQ(lines.back() + "\n", error) << c.what;
        // Settings and controls are reset so the second case starts from the same defaults as the
        // first.
        ResetSettings();
        ResetControls();
    }
}

}  // namespace
