/*
 * Ends the frame of every screen. FinishFrame draws the score popups, the settings panel, the
 * optional overlay and the pointer, hands the draws to the renderer, sleeps to pace the frame,
 * then presents and measures it. The globals here carry state from one frame to the next.
 * frameToggle flips on each call; in slow-system mode, on frames where it is 1, nothing is
 * submitted or presented. The pause menu runs inside FinishFrame and calls FinishFrame itself, so
 * pauseState keeps it from opening again while it is open.
 */
#include "display/frame.h"

#include "audio/music.h"
#include "display/assets.h"
#include "display/draw_helpers.h"
#include "display/gif_capture.h"
#include "display/pause_menu.h"
#include "display/score_popups.h"
#include "display/screenshot.h"
#include "display/settings_panel.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "shell/clock.h"
#include "shell/settings.h"
#include "shell/setup_file.h"

int frameToggle = 0;
int settingsOpen = 0;
int overlayOn = 0;
int pauseState = 0;
int pointerX = 0, pointerY = 0;
int32_t lastFrameMs = 0;
int frameMs = 16;
int smoothedFps = 60;
long long reclaimedBytes = 0;

namespace {

void (*closingScreen)() = nullptr;

constexpr int kPointerIcon = 63;

// In slow-system mode this is true on every other call, which halves the frames actually shown.
bool SlowSystemSkipsThisFrame() { return Settings[setting::ESS] != 0 && frameToggle == 1; }

void HandleTab() {
    if (!platform::KeyHit(key::Tab)) return;
    // Flips between 0 and 1, and the setup file is rewritten on each flip.
    settingsOpen = 1 - settingsOpen;
    WriteSetupFile();
}

// The screenshot, the GIF and the pause menu only on frames that are presented.
int HandlePresentedFrameKeys() {
    if (SlowSystemSkipsThisFrame()) return 0;
    if (platform::KeyHit(key::F11)) TakeScreenshot();
    if (platform::KeyHit(key::F9)) SaveRecentGif();
    // Escape is read as held, not hit, so the pause menu waits for it to be released first.
    if (!platform::KeyDown(key::Escape) || pauseState != kPauseAvailable) return 0;
    pauseState = kPauseRunning;
    HoldGifClock(true);
    const int result = PauseMenu();
    HoldGifClock(false);
    pauseState = kPauseAvailable;
    return result;
}

// The pointer icon is drawn when the caller asks for it or while the settings panel is open,
// offset 12 units right and down from the pointer.
void DrawPointer(int showPointer) {
    if (showPointer != 1 && settingsOpen != 1) return;
    platform::DrawImage(iconsSmooth, platform::PointerX() + 12, platform::PointerY() + 12, kPointerIcon);
}

void MeasureFrame() {
    // Read after the present, so the measured frame includes whatever drawing
    // the renderer had not finished by then.
    frameMs = int(platform::ElapsedMs(lastFrameMs, ClockMs()));
    // A weighted average: the new rate counts one third. A 20 ms frame (50 fps) after a smoothed
    // 60 gives (50 + 120) / 3 = 56.
    smoothedFps = (1000 / frameMs + 2 * smoothedFps) / 3;
    // The next frame is measured, and paced, from this point.
    lastFrameMs = ClockMs();
}

// The do-while sleeps at least 1 ms even when the frame is already over its time. The target is
// about 14.67 ms after the last measurement.
void PaceFrame() {
    // 1 ms sleeps until 60 frames per second less 2 ms of slack.
    constexpr double kPacedMs = 1000.0 / 60 - 2;
    uint32_t elapsed = 0;
    do {
        platform::SleepMs(1);
        elapsed = platform::ElapsedMs(lastFrameMs, ClockMs());
    } while (double(elapsed) < kPacedMs);
}

bool CloseWanted() {
    const bool altF4 =
        platform::KeyDown(key::F4) && (platform::KeyDown(key::LeftAlt) || platform::KeyDown(key::RightAlt));
    return altF4 || platform::CloseRequested();
}

}  // namespace

void PlugInClosingScreen(void (*screen)()) { closingScreen = screen; }

int FinishFrame(int showPointer) {
    DrawScorePopups();
    HandleTab();
    // Heap reclaiming runs only on every other frame, and the overlay shows the bytes it released.
    if (frameToggle == 1) reclaimedBytes = platform::ReclaimMemory();
    const int pauseResult = HandlePresentedFrameKeys();
    SettingsPanelStep();
    ResetDrawState();
    SetScaleXY(1.5f, 1.5f);
    platform::SetFont(namedFonts[1]);
    if (platform::KeyHit(key::F12)) overlayOn = 1 - overlayOn;
    if (overlayOn == 1) {
        DrawOverlay();
        SetScaleXY(1.5f, 1.5f);
    }
    DrawPointer(showPointer);
    pointerX = int(platform::PointerX());
    pointerY = int(platform::PointerY());
    // The renderer draws while we sleep, not after; a frame that will not be
    // shown is not handed over at all (the next clear drops it).
    if (!SlowSystemSkipsThisFrame()) platform::SubmitDraws();
    PaceFrame();
    MusicFrame();
    CheckGifSaving();
    DrawNotifications();
    if (!SlowSystemSkipsThisFrame()) {
        PassFrameToGif();
        platform::Present(false);
    }
    MeasureFrame();
    frameToggle = 1 - frameToggle;
    // Without a plugged-in closing screen, the close request is left pending and checked again
    // next frame.
    if (CloseWanted() && closingScreen != nullptr) closingScreen();
    return pauseResult;
}

// Restores the same values the globals start with above.
void ResetFrameState() {
    ResetNotifications();
    frameToggle = 0;
    settingsOpen = 0;
    overlayOn = 0;
    pauseState = kPauseNone;
    pointerX = pointerY = 0;
    lastFrameMs = 0;
    frameMs = 16;
    smoothedFps = 60;
    reclaimedBytes = 0;
    ResetSettingsPanel();
}
