#include "program/startup.h"

#include <cstdint>

#include "audio/effects.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "program/title_screen.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "shell/clock.h"
#include "shell/data_folder.h"
#include "shell/identity.h"
#include "shell/log.h"
#include "shell/plugged_game.h"
#include "shell/settings.h"
#include "shell/setup_file.h"

namespace {

constexpr int32_t kMinimumLoadingMs = 2500;

// Steps 14 and 15: into the data folder (shell/data_folder.h chooses it),
// then the log and its banner. False when there is no folder to keep files in.
bool OpenDataFolderAndLog(const std::string& baseFolder) {
    if (!EnterDataFolder(baseFolder)) return false;
    OpenLog();
    WriteLogBanner();
    return true;
}

}  // namespace

bool EnterGameFolderQuietly(const std::string& baseFolder) {
    if (!EnterDataFolder(baseFolder)) return false;
    platform::ChangeDir(GameFolder());
    return true;
}

// The wait keeps pumping events (SleepMs does), so the window stays
// responsive; a clock that wraps during loading still waits right. A loading
// bar the platform showed before the program started (a web page's) counts.
void WaitForMinimumLoadingTime(int32_t t0) {
    const int64_t alreadyShown = platform::LoadingShownBeforeStartMs();
    const auto elapsed = [t0] { return static_cast<int32_t>(platform::ElapsedMs(t0, ClockMs())); };
    while (elapsed() + alreadyShown < kMinimumLoadingMs) platform::SleepMs(1);
}

bool StartUp(const std::string& baseFolder) {
    if (!platform::InitPlatform()) {
        OpenDataFolderAndLog(baseFolder);
        ReportNoDisplay();
        return false;
    }
    platform::SetCaption(WindowTitle());

    backgroundColour = {0.2f, 0, 1};
    backgroundTarget = {0.2f, 0, 1};
    FillAboutLines();
    platform::HidePointer();
    lastFrameMs = ClockMs();
    spriteBudget[1] = 50000;
    spriteBudget[2] = 50000;
    InitControls();
    SetDefaultSettings();
    ResetEffects();
    SetScrambleKeySource(GameTitle(), Identity().weekNumber);
    BuildScrambleKey();  // before any change of folder

    if (!OpenDataFolderAndLog(baseFolder)) return false;
    ReadSetupFile();
    platform::ChangeDir(GameFolder());

    const int32_t t0 = ClockMs();
    SetupDisplay();
    if (displayFailed) {
        ReportNoDisplay();
        return false;
    }
    LoadScores();

    mouseGame = Identity().mouseGame;
    redefinablePlayers = Identity().redefinablePlayers;
    badgeSlots = Identity().badgeSlots;
    pauseState = kPauseNone;
    bestValues.fill(0);
    Log("Finished Loading");

    StartUpPluggedGame();
    WaitForMinimumLoadingTime(t0);
    return true;
}
