#include "program/title_screen.h"

#include <cstdint>

#include "audio/effects.h"
#include "audio/music.h"
#include "display/assets.h"
#include "display/display_state.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/notifications.h"
#include "display/settings_panel.h"
#include "input/control_names.h"
#include "input/controls.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "replays/replay_playback.h"
#include "scores/online.h"
#include "scores/replay_links.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "shell/clock.h"
#include "shell/identity.h"
#include "shell/plugged_game.h"
#include "shell/settings.h"

TitleState titleState;
platform::Handle gameLogo = 0, menuSmooth = 0, menuCrisp = 0;

void ResetTitleState() { titleState = TitleState{}; }

namespace {

constexpr int kMenuEffect = 98;
constexpr int kPictureScale = 24;  // the menu sprites are drawn 24 times their size

// Everything that depends on where the panel stands this frame.
struct Layout {
    int width, height;  // the virtual size
    int panelWidth;
    int panelLeft;      // slides in from the right
};

Layout CurrentLayout(int slideIn) {
    Layout l;
    l.width = virtualWidth;
    l.height = virtualHeight;
    // Small displays get a wider panel so its text stays readable.
    l.panelWidth = displayWidth >= 900 ? 335 : 415;
    l.panelLeft = l.width - (l.panelWidth + 5) + 800 - 25 * slideIn;
    return l;
}

struct TabInfo {
    int digitKey, functionKey;
    float hitLeft;  // fraction of the panel width
    const char* label;
    float labelCentre;
};
const TabInfo kTabs[3] = {
    {key::Digit1, key::F1, 0.0f, "1.Hiscore", 0.2f},
    {key::Digit2, key::F2, 0.33f, "2.Online", 0.5f},
    {key::Digit3, key::F3, 0.66f, "3.About", 0.8f},
};

bool TabAvailable(int tab) { return tab != 1 || onlineEnabled == 1; }


void DrawPicturePiece(int x, int y, int frame) {
    SetColourAlpha(255, 255, 255, 1);
    DrawImageBudgeted(menuCrisp, x, y, frame, 1);
    SetColourAlpha(255, 255, 255, 0.4f);
    DrawImageBudgeted(menuSmooth, x, y, frame, 1);
}

// Three pieces move against the pointer by different fractions, which gives depth.
void DrawDriftingPicture(int slideIn) {
    const int width = virtualWidth, height = virtualHeight;
    const float scale = kPictureScale;
    const float px = float(width) - platform::PointerX();
    const float py = float(height) - platform::PointerY();
    const float halfW = float(width / 2), halfH = float(height / 2);
    const float still = float(32 - slideIn);

    SetScaleXY(scale);
    DrawPicturePiece(int(halfW - 32 * scale + px / 256), int(halfH - 32 * scale - 50 * still + py / 150), 0);

    const int s1 = int(0.5f * scale), s2 = int(0.7f * scale);
    SetScaleXY(scale / 2);
    DrawPicturePiece(int(halfW - 32 * s1 + px / 100), int(float(height) - 54 * s2 + 64 * still + py / 50), 2);

    SetScaleXY(scale);
    DrawPicturePiece(int(halfW - 32 * scale + px / 32), int(halfH - 28 * scale + 50 * still + py / 20), 1);
}

void DrawPanel(const Layout& l) {
    SetColourAlpha(0, 0, 0, 0.5f);
    platform::DrawRect(float(l.panelLeft), 5, float(l.panelWidth), float(l.height - 10));
    SetColourAlpha(255, 255, 255, 0.3f);
    platform::DrawRect(float(l.panelLeft), 5, float(l.panelWidth), 35);

    SelectFont(2, 2);
    for (int t = 0; t < 3; ++t) {
        if (!TabAvailable(t)) continue;
        const float shade = titleState.tab == t ? 255 : 0;
        SetColourAlpha(shade, shade, shade, 1);
        DrawTextAligned(int(float(l.panelLeft) + kTabs[t].labelCentre * float(l.panelWidth)), 23, kTabs[t].label, 1, 1);
    }
}

void ChooseTab(const Layout& l) {
    if (LoginFormHoldsKeys()) return;
    for (int t = 0; t < 3; ++t) {
        if (!TabAvailable(t)) continue;
        const int hitLeft = int(float(l.panelLeft) + kTabs[t].hitLeft * float(l.panelWidth));
        const bool clicked = platform::MouseDown(1) && PointerOver(hitLeft, 5, int(0.3f * float(l.panelWidth)), 50);
        const bool asked = platform::KeyDown(kTabs[t].digitKey) || platform::KeyDown(kTabs[t].functionKey) || clicked;
        if (asked && !titleState.tabLatch) {
            PlayEffect(kMenuEffect, 2, 1, 0);
            titleState.tabLatch = true;
            titleState.tab = t;
        }
    }
}

// The tabs' drawing, with the steps that follow each part of it.
void TabContentFrame(const Layout& l) {
    SetColourAlpha(255, 255, 255, 1);
    DrawScoreTable(localScores, l.panelLeft, l.panelWidth, currentGameMode, currentLevel, currentGameFlags,
                   titleState.tab == 0);
    if (titleState.tab == 0) TrimOldGames(localScores, currentGameMode, currentLevel, currentGameFlags);

    SetColourAlpha(255, 255, 255, 1);
    SelectFont(1, 7);
    const int panelCentreX = l.panelLeft + l.panelWidth / 2;
    if (titleState.tab == 0) DrawHiscoresTab(l.panelLeft, l.panelWidth);
    if (titleState.tab == 1) OnlineTabFrame(l.panelLeft, l.panelWidth);
    if (onlineEnabled == 1) OnlineTableFrame(l.panelLeft, l.panelWidth, titleState.tab == 1);
    if (titleState.tab == 2) {
        DrawTextAligned(panelCentreX, 50, "About", 1, 0);
        SelectFont(1, 2);
        backgroundTarget = {0, 0.2f, 1};
        for (int n = 1; n <= 28; ++n) DrawTextAligned(panelCentreX, 95 + 20 * n, AboutLines[n], 1, 0);
    }
}

// Blinks yellow until the player picks a resolution other than the default 800 wide.
void DrawSettingsHint() {
    ResetDrawState();
    const bool small = displayWidth < 900;
    SetColourAlpha(255, 255, 255, 1);
    SelectFont(2, small ? 4 : 3);
    // Taken unsigned, so the blink keeps its rhythm when the clock wraps.
    if (Settings[setting::Width] == 800 && uint32_t(ClockMs()) % 800 < 400) SetColourAlpha(255, 255, 0);
    DrawTextAligned(4, 4, "Hit [Tab] for settings", 0, 0);

    SetColourAlpha(180, 255, 180, 1);
    SelectFont(2, small ? 3 : 2);
    DrawTextAligned(4, 35, "Redefine Controls", 0, 0);
    DrawTextAligned(4, 55, "Audio Options", 0, 0);
    DrawTextAligned(4, 75, "and Hi-Def gaming!", 0, 0);
}

void DrawStartPrompt(const Layout& l) {
    SetColourAlpha(255, 255, 255, 1);
    platform::SetFont(namedFonts[7]);
    const std::string prompt = "Press Start (" + ControlName(ControlTable[action::Button1]) + ") To Begin";
    DrawTextAligned((l.width - l.panelWidth) / 2, l.height / 2 - 25 * titleState.slideIn + 800, prompt, 1, 1);
}

// Before a game or a watched replay: the start sound, the title's music
// stopped, the pointer out of the way.
void LeaveTitle(const Layout& l) {
    PlayEffect(kMenuEffect, 1.5f, 1, 0);
    // The whole song, every track of it; the effects play on.
    StopMusic();
    platform::MovePointer(float(l.width), float(l.height));
}

// After one: the table from its top, the paths and logo sliding in afresh,
// and the keys still held from the game let go before they act here.
void ComeBackToTitle() {
    // An F5 pressed while away was meant for the game, not for watching now.
    platform::KeyHit(key::F5);
    graphScroll = 0;
    markIndex = 0;
    titleState.backFromGame = true;
    titleState.startLatch = true;
    titleState.slideIn = 0;
    // The game just played, or a new best, may have been kept.
    RefreshKeptReplays();
}

void PlayGameFromTitle(const Layout& l) {
    LeaveTitle(l);
    pauseState = kPauseAvailable;
    PlayPluggedGame();
    // Kept at once, not only at closing: a browser tab, or a machine, may
    // go without the closing screen.
    SaveScores();
    pauseState = kPauseNone;
    ComeBackToTitle();
}

bool ControlUsesKey(int code) {
    for (int control : ControlTable)
        if (control == code) return true;
    return false;
}

// F5 watches the best kept game of the chosen path, unless a player has made
// F5 one of their controls. The screen shows nothing of it until it is used.
void CheckWatchKey(const Layout& l) {
    if (!platform::KeyHit(key::F5) || ControlUsesKey(key::F5) || LoginFormHoldsKeys()) return;
    LeaveTitle(l);
    std::string problem;
    if (!WatchBestRecording(currentGameMode, problem)) {
        AddNotification(problem, 1);
        return;
    }
    ComeBackToTitle();
}

// A click on the mark beside a record of the local table watches its kept replay.
void CheckMarkedRecordClick(const Layout& l) {
    if (replayAskedFor.empty()) return;
    const std::string file = replayAskedFor;
    replayAskedFor.clear();
    if (LoginFormHoldsKeys()) return;
    LeaveTitle(l);
    std::string problem;
    if (!WatchRecordingFile(file, problem)) {
        AddNotification(problem, 1);
        RefreshKeptReplays();  // gone or spoilt since it was read: no mark that leads nowhere
        return;
    }
    ComeBackToTitle();
}

bool StartControlHeld() {
    static const int kStartActions[] = {action::Button1, action::Button2, action::Button3,
                                        action::Button4, action::Up,      action::Down};
    for (int player = 1; player <= 4; ++player)
        for (int a : kStartActions)
            if (ControlDown(a, player)) return true;
    return platform::KeyDown(key::Enter);
}

// A start acts on the frame after the control is first seen, and only once
// the control has been let go since the last start or path change.
void CheckStart(const Layout& l) {
    if (titleState.startHeld && !titleState.startLatch && panelSlide < -250 && !LoginFormHoldsKeys())
        PlayGameFromTitle(l);
    titleState.startHeld = StartControlHeld();
    // Keys typed into the login form (Z, Enter) must be let go before they start a game.
    if (LoginFormHoldsKeys() && titleState.startHeld) titleState.startLatch = true;
    if (!titleState.startHeld) titleState.startLatch = false;
}

void DrawAndClickPaths(const Layout& l, int slideOffset) {
    SelectFont(2, 6);
    for (int k = 0; k < 3; ++k) {
        const int x = (l.width - l.panelWidth) / 2 - 100;
        const int y = l.height / 2 - slideOffset + 200 + 50 * k;
        SetColourAlpha(255, 255, 255, currentGameMode == k ? 1.0f : 0.5f);
        DrawTextAligned(x, y, Identity().pathNames[k], 0, 0);
        if (platform::MouseDown(1) && PointerOver(x, y, 200, 40) && !titleState.tabLatch) {
            currentGameMode = k;
            PlayEffect(kMenuEffect, 1, 1, 0);
            titleState.tabLatch = true;
        }
    }
}

bool PathControlHeld(int actionNumber) { return ControlDown(actionNumber, 1) || ControlDown(actionNumber, 2); }

void StepPathByKeys() {
    if (titleState.startLatch || LoginFormHoldsKeys()) return;
    if (PathControlHeld(action::Up)) {
        currentGameMode = currentGameMode <= 0 ? 2 : currentGameMode - 1;
        PlayEffect(kMenuEffect, 0.95f, 1, 0);
        titleState.startLatch = true;
    }
    if (!titleState.startLatch && PathControlHeld(action::Down)) {
        currentGameMode = currentGameMode >= 2 ? 0 : currentGameMode + 1;
        PlayEffect(kMenuEffect, 1.05f, 1, 0);
        titleState.startLatch = true;
    }
}

bool TabInputsReleased() {
    if (platform::MouseDown(1)) return false;
    for (const TabInfo& t : kTabs)
        if (platform::KeyDown(t.digitKey) || platform::KeyDown(t.functionKey)) return false;
    return true;
}

// Once the slide-in is over, the logo's lower edge meets the start prompt's centre.
void DrawLogo(const Layout& l, int slideOffset) {
    SetColourAlpha(255, 255, 255, 1);
    SetScaleXY(1);
    const int logoTop = l.height / 2 + slideOffset - platform::ImageHeight(gameLogo) / 2;
    platform::DrawImage(gameLogo, float((l.width - l.panelWidth) / 2), float(logoTop), 0);
}

// An Escape still held from the game (pause menu, name entry) must be let go first.
void CheckEscape() {
    const bool escape = platform::KeyDown(key::Escape);
    titleState.backFromGame = titleState.backFromGame && escape;
    if (!titleState.backFromGame && escape) titleState.quitRequested = true;
}

}  // namespace

void TitleFrame() {
    ClearFrame(1);
    ResetDrawState();
    DrawBackground();

    DrawDriftingPicture(titleState.slideIn);
    ResetDrawState();
    CleanLoginFields();
    if (titleState.slideIn < 32) titleState.slideIn += 1;

    const Layout l = CurrentLayout(titleState.slideIn);
    DrawPanel(l);
    ChooseTab(l);
    TabContentFrame(l);
    DrawSettingsHint();
    DrawStartPrompt(l);
    CheckStart(l);
    CheckWatchKey(l);
    CheckMarkedRecordClick(l);

    // Taken after the start check, so after a game the paths and logo slide in afresh.
    const int slideOffset = 800 - 25 * titleState.slideIn;
    DrawAndClickPaths(l, slideOffset);
    StepPathByKeys();
    const bool released = TabInputsReleased();
    DrawLogo(l, slideOffset);
    FinishFrame(1);
    CheckEscape();
    if (released) titleState.tabLatch = false;
}

void TitleScreen() {
    ResetTitleState();
    RefreshKeptReplays();
    while (!titleState.quitRequested) TitleFrame();
}
