#include "display/display_setup.h"

#include <iostream>
#include <string>

#include "audio/effects.h"
#include "display/assets.h"
#include "display/notifications.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "shell/identity.h"
#include "shell/log.h"
#include "shell/plugged_game.h"
#include "shell/settings.h"


namespace {

constexpr const char* kCrashMarker = "crash.dat";
constexpr const char* kDivider = "-=-=-=-=-=-=-=-=-=-=-=-=-=-";
// Entry 0 of the mode tables stays empty, so they hold one size fewer than
// their length. A display reporting more sizes keeps the first ones.
constexpr int kMaxModes = static_cast<int>(modeWidths.size()) - 1;

bool UsableSize(int w, int h) { return h == w * 10 / 16 || h == w * 9 / 16 || h == w * 3 / 4; }

bool Listed(int w, int h) {
    for (int i = 1; i <= modeCount; ++i) {
        if (modeWidths[i] == w && modeHeights[i] == h) return true;
    }
    return false;
}

void UseBackend(int engine) {
    static const char* const kLogLines[] = {"\tUsing OpenGL Driver", "\tUsing DirectX 9 Driver",
                                            "\tUsing DirectX 7 Driver"};
    platform::SelectBackend(engine);
    if (engine >= 0 && engine <= 2) Log(kLogLines[engine]);
}

// The driver asked for is a wish: a back-end that could not start a GPU
// renderer draws on the processor, and only then does the log say so, with
// the reason; a log of a setup that went as asked stays as it always was.
void LogFallBackRenderer() {
    if (platform::ActiveRendererName() != "software" || Settings[setting::GFXEngine] == 2) return;
    std::string line = "\tDrawing with software";
    const std::string why = platform::LastDisplayError();
    if (!why.empty()) line += " (" + why + ")";
    Log(line);
}

// Full screen wants the deepest of 32, 24 and 16 bits that the display offers
// at this size; without one the game runs in a window of the same size.
int ChooseDepth() {
    if (Settings[setting::Fullscreen] != 1) return 0;
    for (int depth : {32, 24, 16}) {
        if (platform::FullscreenModeExists(displayWidth, displayHeight, depth)) return depth;
    }
    AddNotification("Can't set to fullscreen in this resolution.", 1);
    return 0;
}

void CreateCrashMarker() { platform::CloseTextWriter(platform::OpenTextWriter(kCrashMarker)); }

// A size or mode chosen in the settings panel that cannot be opened would
// leave the player without a window and without a way to close the game. So
// the game goes back to the 800x600 window every machine can show, and says
// so; if even that fails there is nothing left to draw on, and it ends.
void FallBackToDefaultWindow() {
    Log("\tCould not open the display: " + platform::LastDisplayError());
    Settings[setting::Fullscreen] = 0;
    Settings[setting::Width] = displayWidth = 800;
    Settings[setting::Height] = displayHeight = 600;
    Log("\tResolution : 800x600,0");
    if (platform::OpenDisplay(displayWidth, displayHeight, 0, 60)) {
        AddNotification("That display mode could not be opened: back to an 800x600 window.", 1);
        return;
    }
    ReportNoDisplay();
    CloseLog();
    platform::ExitProcess(1);
}

}  // namespace

// The player sees the reason on the terminal, and it stays in "Debug.txt" for
// a bug report.
void ReportNoDisplay() {
    const std::string message = GameTitle() + " could not open a display: " + platform::LastDisplayError() +
                                ". Is a desktop session (X11 or Wayland) running?";
    std::cerr << message << '\n';
    Log(message);
}

void BuildModeList() {
    std::vector<platform::DisplayMode> modes;
    const int layerModes = platform::CountDisplayModes();
    for (int i = 0; i < layerModes; ++i) modes.push_back(platform::GetDisplayMode(i));
    BuildModeListFrom(modes);
}

void BuildModeListFrom(const std::vector<platform::DisplayMode>& modes) {
    modeCount = 0;
    for (const platform::DisplayMode& mode : modes) {
        if (modeCount == kMaxModes) break;
        if (!UsableSize(mode.width, mode.height) || Listed(mode.width, mode.height)) continue;
        ++modeCount;
        modeWidths[modeCount] = mode.width;
        modeHeights[modeCount] = mode.height;
        if (mode.width == Settings[setting::Width] && mode.height == Settings[setting::Height]) {
            Settings[setting::modeIndex] = modeCount;
            displayWidth = mode.width;
            displayHeight = mode.height;
        }
    }
    // A wanted size that is not listed gives way to the current display size.
    Settings[setting::Width] = displayWidth;
    Settings[setting::Height] = displayHeight;
}

void ChooseVirtualResolution() {
    Settings[setting::widescreen] = 0;
    VirtualSize chosen = kVirtualSizes[0];
    if (displayHeight == displayWidth * 9 / 16) {
        Settings[setting::widescreen] = 1;
        chosen = kVirtualSizes[1];
        Log("\tWidescreen mode!");
    }
    if (displayHeight == displayWidth * 10 / 16) {
        Settings[setting::widescreen] = 1;
        chosen = kVirtualSizes[2];
        Log("\tWidescreen mode B (10:16)!");
    }
    virtualWidth = chosen.width;
    virtualHeight = chosen.height;
    platform::SetVirtualResolution(virtualWidth, virtualHeight);
}

void SetupDisplay() {
    BuildModeList();
    Log("");
    Log(kDivider);
    Log("Applying Graphical Settings");
    if (displayReady == 1) {
        platform::CloseDisplay();
        Log("\tChanged Graphics Mode ingame.");
    }

    // A marker left behind means the last setup died: leave OpenGL for DirectX 9.
    if (platform::FileExists(kCrashMarker) && Settings[setting::GFXEngine] == 0) {
        Settings[setting::GFXEngine] = 1;
    }
    UseBackend(Settings[setting::GFXEngine]);

    const int depth = ChooseDepth();
    Log("\tResolution : " + std::to_string(displayWidth) + "x" + std::to_string(displayHeight) + "," +
        std::to_string(depth));

    CreateCrashMarker();
    const bool opened = platform::OpenDisplay(displayWidth, displayHeight, depth, 60);
    // With no display at the first setup there is nothing to draw on or load
    // into: start-up reports it and ends. The marker stays, so the next start
    // tries another back-end. Later setups carry on as before.
    if (!opened && displayReady == 0) {
        Log("\tCould not open the display: " + platform::LastDisplayError());
        displayFailed = true;
        return;
    }
    displayFailed = false;
    if (!opened) FallBackToDefaultWindow();
    LogFallBackRenderer();

    ChooseVirtualResolution();
    LoadCommonAssets();
    Log("");
    Log("Loading Sound effects");
    LoadEffects();
    Log("Sounds loaded");
    LoadPluggedGameAssets();

    Log(kDivider);
    platform::DeleteFile(kCrashMarker);
}
