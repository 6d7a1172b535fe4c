/*
 * Brings the program's global state back to a fresh start for tests and soak runs. It also opens
 * the displays tests use and makes a clean copy of the shipped data. FrameworkTest ties these
 * together: SetUp builds a temporary data folder, resets everything, starts a manual clock at
 * 100000 and makes exits throw. TearDown closes any open display and resets again before the
 * folder is removed.
 */
#include "support/framework_fixture.h"

#include "audio/effects.h"
#include "audio/music.h"
#include "display/assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/gif_capture.h"
#include "display/score_popups.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/testing/harness.h"
#include "program/title_screen.h"
#include "scores/badges.h"
#include "scores/online.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "shell/plugged_game.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "support/stand_in_identity.h"

namespace testing_support {

// Resets the harness first, then each module. It ends with no game plugged in and the test
// identity plugged in, so a caller who needs the real game must plug it in afterwards.
void ResetFramework() {
    platform::harness::Reset();
    ResetSettings();
    ResetControls();
    ResetMusic();
    ResetEffects();
    ResetDrawHelpers();
    ResetDisplayState();
    ResetAssets();
    ResetGifCapture();
    ResetFrameState();
    ResetNotifications();
    ResetRandom();
    ResetScores();
    ResetBadges();
    ResetScoreTable();
    ResetOnline();
    ResetScrambleKey();
    ResetScorePopups();
    ResetTitleState();
    PlugInGame({});
    PlugInTestIdentity();
}

// Opens an 800x600 window drawn from a 1280x960 virtual space, and mirrors both sizes in the
// display globals.
bool OpenStandardDisplay() {
    if (!platform::InitPlatform() || !platform::OpenDisplay(800, 600, 0, 60)) return false;
    platform::SetVirtualResolution(1280, 960);
    displayWidth = 800;
    displayHeight = 600;
    virtualWidth = 1280;
    virtualHeight = 960;
    return true;
}

// Picks back-end 2 before opening a 160x120 display. Only the virtual size is copied into the
// globals.
bool OpenSmallSoftwareDisplay() {
    if (!platform::InitPlatform()) return false;
    platform::SelectBackend(2);
    if (!platform::OpenDisplay(160, 120, 0, 60)) return false;
    platform::SetVirtualResolution(1280, 960);
    platform::SetAutoMidHandle(true);
    virtualWidth = 1280;
    virtualHeight = 960;
    return true;
}

void CopyShippedDataFolder(const std::filesystem::path& to) {
    // Copies recursively, then deletes only the regular files at the top level. The subfolders
    // stay, except the two named files under "290".
    std::filesystem::copy(HERON_DATA_DIR, to, std::filesystem::copy_options::recursive);
    // Only the shipped assets: a developer who played the built game has left
    // settings, a log, scores and screenshots beside them.
    for (const auto& entry : std::filesystem::directory_iterator(to)) {
        if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    }
    for (const char* played : {"nuscores.dat", "crash.dat"}) std::filesystem::remove(to / "290" / played);
}

void FrameworkTest::SetUp() {
    folder_.emplace();
    CopyShippedDataFolder(dataFolder());
    ResetFramework();
    platform::harness::UseManualClock(100000);
    platform::harness::ThrowOnExit(true);
}

// Closes the display before the reset, and removes the folder last.
void FrameworkTest::TearDown() {
    if (platform::DisplayIsOpen()) platform::CloseDisplay();
    ResetFramework();
    folder_.reset();
}

}  // namespace testing_support
