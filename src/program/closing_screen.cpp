#include "program/closing_screen.h"

#include "display/assets.h"
#include "display/display_state.h"
#include "display/draw_helpers.h"
#include "display/idle_wait.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "scores/scores.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "shell/setup_file.h"

namespace {

constexpr int kReleasePasses = 120;  // of 16 ms: about two seconds to let go

struct PageLine {
    int below;  // distance below the middle of the screen
    int red, green, blue;
    const char* text;
};

const PageLine kPageLines[] = {
    {40, 255, 255, 180, "Why not take the next few minutes to hop back to the site"},
    {80, 255, 255, 180, "where you found this game, and leave a comment."},
    {130, 255, 255, 180, "Good or bad, every little helps."},
    {180, 255, 210, 180, "There are so many wonderful homebrew communities"},
    {220, 255, 210, 180, "and developers out there, who bring you hundreds"},
    {260, 255, 210, 180, "of free games, every month."},
    {320, 255, 255, 180, "Give a little back."},
    {380, 180, 255, 255, "Feedback is King"},
};

void SaveEverything() {
    WriteSetupFile();
    SaveScores();
    Log("Closing Up");
    Log("");
    Log("Bye!");
    Log("");
    Log("Play again, soon!!");
}

void DrawThankYouPage() {
    platform::ClearBackBuffer();
    ClearFrame(1);
    DrawBackground();
    platform::DrawImage(logoImage, 256, 256, 0);
    platform::DrawImage(communityLogoImage, float(virtualWidth - 256), 256, 0);
    SelectFont(1, 6);
    SetColourAlpha(180, 255, 255, 1);
    DrawTextAligned(virtualWidth / 2, virtualHeight / 2, "Thanks for Playing", 1, 1);
    SelectFont(2, 5);
    for (const PageLine& line : kPageLines) {
        SetColourAlpha(float(line.red), float(line.green), float(line.blue));
        DrawTextAligned(40, virtualHeight / 2 + line.below, line.text, 0, 0);
    }
    platform::Present(true);
}

bool AltF4Held() {
    return platform::KeyDown(key::F4) && (platform::KeyDown(key::LeftAlt) || platform::KeyDown(key::RightAlt));
}

// Any key, joystick control, mouse button 1 or 2, Alt+F4 or the window's close request.
bool AnyInputActive() {
    return ScanControls() > 0 || platform::MouseDown(1) || platform::MouseDown(2) || AltF4Held() ||
           platform::CloseRequested();
}

// Lets a key still held from the screen before (Escape, or the Alt+F4 that
// brought us here) be released, but gives up after about two seconds.
void WaitForRelease() {
    for (int pass = 0; pass < kReleasePasses; ++pass) {
        const bool active = AnyInputActive();
        IdleWaitPass(16);
        if (!active) return;
    }
}

// A 1 ms sleep per pass keeps this wait from burning a whole core while the
// page sits on screen; a press is still seen within a millisecond or two.
void WaitForPress() {
    while (!AnyInputActive()) IdleWaitPass(1);
}

}  // namespace

void ClosingScreen() {
    platform::ShowPointer();
    // Saved before the page shows, so killing the program on it loses nothing.
    SaveEverything();
    DrawThankYouPage();
    WaitForRelease();
    WaitForPress();
    platform::CloseDisplay();
    CloseLog();
    platform::ExitProcess(0);
}
