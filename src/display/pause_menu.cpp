/*
 * Runs the in-game pause menu. PauseMenu grabs the frame the game just drew, then calls
 * PauseMenuFrame until a result is set. Each frame spins and wobbles that frozen picture under a
 * fixed scatter of the window title, and draws a two-entry list that the arrow keys or any of four
 * players' controls drive. Each PauseMenuFrame ends with FinishFrame, so the menu is paced and
 * presented like any other screen. menu.held makes each press count once, until up, down and
 * choose are all released.
 */
#include "display/pause_menu.h"

#include <cmath>
#include <numbers>
#include <string>

#include "display/assets.h"
#include "display/display_state.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/idle_wait.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "shell/clock.h"
#include "shell/identity.h"
#include "shell/random.h"

namespace {

// The same seed every frame keeps the scattered titles standing still.
constexpr int32_t kScatterSeed = 37171650;

// Players are numbered 1 to 4.
bool AnyPlayerHolds(int actionNumber) {
    for (int player = 1; player <= 4; ++player)
        if (ControlDown(actionNumber, player)) return true;
    return false;
}

bool UpHeld() { return AnyPlayerHolds(action::Up) || platform::KeyDown(key::Up); }
bool DownHeld() { return AnyPlayerHolds(action::Down) || platform::KeyDown(key::Down); }
bool ChooseHeld() {
    return AnyPlayerHolds(action::Button1) || AnyPlayerHolds(action::Button2) || platform::KeyDown(key::Space);
}

// This runs without drawing, so the Escape press that opened the menu is not taken by the Escape
// check at the end of the first menu frame.
void WaitForEscapeRelease() {
    while (platform::KeyDown(key::Escape)) IdleWaitPass(1);
}

float SinDeg(float degrees) { return std::sin(degrees * std::numbers::pi_v<float> / 180.0f); }

void SetWobbleScale(const PauseMenuState& menu) {
    // Each axis scales between 1.0 and 2.0, at different rates, so the picture stretches unevenly.
    SetScaleXY(1.5f + 0.5f * SinDeg(menu.wobble), 1.5f + 0.5f * SinDeg(1.3f * menu.wobble));
}

// Titles first to last of the seeded scatter; the draws are taken in this
// exact order so every frame repeats the same picture.
void DrawTitles(int first, int last, float angle) {
    const std::string title = WindowTitle();
    for (int k = first; k <= last; ++k) {
        SetRotationDeg(angle + 2.0f * float(k));
        // Each channel is one of 50, 100, 150, 200 or 250. The order of the RandInt calls is part
        // of the seeded picture.
        const int blue = 50 * RandInt(1, 5);
        const int green = 50 * RandInt(1, 5);
        const int red = 50 * RandInt(1, 5);
        SetColourAlpha(float(red), float(green), float(blue), 0.4f);
        const int y = RandInt(0, virtualHeight);
        const int x = RandInt(0, virtualWidth);
        DrawTextAligned(x, y, title, 1, 1);
    }
}

// Each entry sits 60 units below the one before. The selected entry is yellow and indented by 20,
// and a choose press sets the result only while no press is held.
void DrawEntry(PauseMenuState& menu, int& y, int entry, const char* text, int result, bool choose) {
    y += 60;
    int indent = 0;
    SetColourAlpha(255, 255, 255, 1);
    if (menu.selection == entry) {
        SetColourAlpha(255, 255, 0, 1);
        indent = 20;
        if (choose && !menu.held) {
            menu.held = 1;
            menu.result = result;
        }
    }
    DrawTextAligned(int(0.1f * float(virtualWidth) + float(indent) + 10.0f), y, text, 0, 0);
}

}  // namespace

void PauseMenuFrame(PauseMenuState& menu) {
    ClearFrame(1);
    ResetDrawState();
    SetBlendKind(kBlendKindAlpha);

    menu.wobble += 0.4f;
    SetWobbleScale(menu);
    menu.angle += 0.1f;
    SetRotationDeg(menu.angle);
    platform::SetFont(namedFonts[7]);
    platform::DrawImage(menu.frozen, float(virtualWidth / 2), float(virtualHeight / 2), 0);

    // Reseeding every frame makes titles 1 to 140 here, and 141 to 180 later on top of the list,
    // continue one identical sequence.
    SeedRandom(kScatterSeed);
    DrawTitles(1, 140, menu.angle);

    SetRotationDeg(0);
    SetScaleXY(1);
    SetColourAlpha(0, 0, 0, 0.5f);
    platform::DrawRect(0.1f * float(virtualWidth), 0.375f * float(virtualHeight), float(virtualWidth / 6),
                       float(virtualHeight / 4));

    const bool up = UpHeld(), down = DownHeld(), choose = ChooseHeld();
    if (up && !menu.held) {
        menu.selection -= 1;
        menu.held = 1;
    }
    if (down && !menu.held) {
        menu.selection += 1;
        menu.held = 1;
    }
    // Only a full release lets the next press count.
    if (!choose && !down && !up) menu.held = 0;

    int y = int(0.375f * float(virtualHeight));
    SetColourAlpha(255, 255, 255);
    platform::SetFont(namedFonts[7]);
    // Up from "Continue" wraps to "Quit" at once; down from "Quit" wraps one frame later.
    if (menu.selection < 0) menu.selection = 1;
    DrawEntry(menu, y, 0, "Continue", kPauseMenuContinue, choose);
    DrawEntry(menu, y, 1, "Quit", kPauseMenuQuit, choose);
    if (menu.selection > 1) menu.selection = 0;

    SetWobbleScale(menu);
    DrawTitles(141, 180, menu.angle);

    FinishFrame(1);
    // Escape pressed inside the menu takes the highlighted entry at once, and selection is 0 or 1
    // by now.
    if (platform::KeyDown(key::Escape)) menu.result = menu.selection == 1 ? kPauseMenuQuit : kPauseMenuContinue;
}

int PauseMenu() {
    WaitForEscapeRelease();
    PauseMenuState menu;
    // The back buffer still holds the frame the game has just drawn.
    menu.frozen = platform::CreateImage(displayWidth, displayHeight, 1, platform::kImageDynamic);
    platform::GrabBackBuffer(menu.frozen);
    while (menu.result == 0) PauseMenuFrame(menu);
    // Undoes the fixed scatter seed, so the game's random numbers do not repeat.
    SeedRandom(ClockMs());
    WaitForEscapeRelease();
    // The grabbed copy is owned here and freed once the menu is done.
    platform::FreeImage(menu.frozen);
    return menu.result;
}
