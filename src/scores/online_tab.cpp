// The Online tab: the login form until a login succeeds, then "Refresh
// Scores", the message of the day and the server's table.
#include "scores/online_tab.h"

#include <cstdint>
#include <string>

#include "audio/effects.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "input/controls.h"
#include "platform/input.h"
#include "scores/login_rules.h"
#include "scores/name_entry.h"
#include "scores/online.h"
#include "scores/score_table.h"
#include "scores/scores.h"

namespace {

constexpr int kTab = 9, kEnter = 13, kUp = 38, kDown = 40;
constexpr int kOnlineEffect = 99;
constexpr int kFieldWidth = 200, kFieldHeight = 30;

int previousActiveField = 0;
// The Enter that left a field, until it is let go: it must not also start a game.
bool enterLeftField = false;

struct Field {
    int number;  // the activeField value
    int textY;   // the text stands at VH - textY
    // The name field shows its cursor from the split on, the password field
    // before it, so the two blink in turn.
    bool cursorAfterSplit;
};
const Field kNameField{1, 120, true};
const Field kPasswordField{2, 60, false};

// The active field blinks with a 500 ms period, the others with 750 ms.
// Taken unsigned, so the blink keeps its rhythm when the clock wraps.
bool CursorShown(const Field& f) {
    const bool active = activeField == f.number;
    const uint32_t phase = uint32_t(ClockMs()) % (active ? 500u : 750u);
    const uint32_t split = active ? 250u : 325u;
    return (phase >= split) == f.cursorAfterSplit;
}

void DrawField(const Field& f, int x, const std::string& shown) {
    const int fx = x + 20, fy = virtualHeight - f.textY;
    if (activeField == f.number) SetColourAlpha(100, 255, 100);
    else SetColourAlpha(255, 255, 0);
    if (PointerOver(fx, fy, kFieldWidth, kFieldHeight)) {
        SetColourAlpha(100, 255, 255);
        if (platform::MouseDown(1)) {
            activeField = f.number;
            platform::FlushKeys();
        }
    }
    DrawTextAligned(fx, fy, shown + (CursorShown(f) ? "_" : ""), 0, 0);
}

bool PointerOverActiveField(int x) {
    if (activeField == 0) return false;
    const Field& f = activeField == 1 ? kNameField : kPasswordField;
    return PointerOver(x + 20, virtualHeight - f.textY, kFieldWidth, kFieldHeight);
}

void HandleFieldKeys() {
    if (activeField != 0 && platform::KeyHit(kEnter)) {
        activeField = 0;
        enterLeftField = true;
    }
    // Both hits are taken, so one Tab moves once.
    if (activeField == 1) {
        const bool down = platform::KeyHit(kDown), tab = platform::KeyHit(kTab);
        if (down || tab) activeField = 2;
    } else if (activeField == 2) {
        const bool up = platform::KeyHit(kUp), tab = platform::KeyHit(kTab);
        if (up || tab) activeField = 1;
    }
}

bool PointerOverLoginButton(int x) { return PointerOver(x + 50, virtualHeight - 30, kFieldWidth, kFieldHeight); }

void DrawLoginForm(int x) {
    const int VH = virtualHeight;
    SelectFont(1, 3);
    SetColourAlpha(255, 255, 255);
    DrawTextAligned(x + 10, VH - 542, "If you're new..", 0, 0);
    DrawTextAligned(x + 30, VH - 512, "Use a new name,", 0, 0);
    DrawTextAligned(x + 30, VH - 482, "and you'll be registered.", 0, 0);
    SetColourAlpha(255, 255, 180);
    DrawTextAligned(x + 10, VH - 422, "If you're returning..", 0, 0);
    DrawTextAligned(x + 30, VH - 392, "Simply log back in.", 0, 0);
    SetColourAlpha(180, 255, 255);
    DrawTextAligned(x + 10, VH - 332, "Use a password that's", 0, 0);
    DrawTextAligned(x + 30, VH - 302, "easy to remember!!", 0, 0);

    if (loginFailed == 1) {
        SetColourAlpha(255, 0, 0);
        const char* refusal = LoginRefusal(loginName, loginPassword);
        DrawTextAligned(x + 10, VH - 242, refusal ? refusal : "WRONG PASSWORD", 0, 0);
    }

    if (activeField != previousActiveField) PlayEffect(kOnlineEffect, 1, 1, 0);
    previousActiveField = activeField;

    SelectFont(1, 2);
    SetColourAlpha(0, 180, 255);
    DrawTextAligned(x + 10, VH - 150, "Username", 0, 0);
    DrawTextAligned(x + 10, VH - 90, "Password", 0, 0);

    SelectFont(1, 3);
    DrawField(kNameField, x, loginName);
    DrawField(kPasswordField, x, std::string(loginPassword.size(), '*'));
    if (activeField == 1) loginName = TextEntry(loginName);
    if (activeField == 2) loginPassword = TextEntry(loginPassword);
    if (platform::MouseDown(1) && !PointerOverActiveField(x)) activeField = 0;

    SelectFont(1, 2);
    if (PointerOverLoginButton(x)) SetColourAlpha(0, 255, 255);
    else SetColourAlpha(255, 180, 0);
    DrawTextAligned(x + 70, VH - 30, "Login", 0, 0);
}

// Every frame the button is held sends one attempt (a blocking request), until one succeeds.
void SubmitLoginWhileHeld(int x) {
    if (PointerOverLoginButton(x) && platform::MouseDown(1)) TryLogin();
}

// A finished refresh waits for the button's release; a due fetch (a blocking
// request, with its submissions) runs now.
void RefreshIfDue() {
    if (refreshState == 3) {
        if (!platform::MouseDown(1)) {
            refreshState = 0;
            submittedCount = 0;
        }
    } else if (refreshState == 2) {
        FetchAndSubmit();
    }
}

void DrawLoggedIn(int x, int w) {
    SelectFont(1, 4);
    SetColourAlpha(255, 255, 255);
    if (PointerOver(x, 120, w, 50)) {
        SetColourAlpha(0, 255, 255);
        if (platform::MouseDown(1) && refreshState == 0) refreshState = 1;
    }
    DrawTextAligned(x + w / 2, 120, "Refresh Scores", 1, 0);

    SetColourAlpha(180, 180, 180);
    SelectFont(1, 2);
    for (int k = 1; k <= motdCount && k <= 19; ++k) {
        const std::string& line = motdLines[static_cast<size_t>(k)];
        if (!line.empty()) DrawTextAligned(x + 10, 150 + 20 * k, line, 0, 0);
    }
}

void DrawOnlineHeading(int x, int w) {
    backgroundTarget = {0, 1, 0.2f};
    SetColourAlpha(255, 255, 255);
    SelectFont(1, 7);
    DrawTextAligned(x + w / 2, 50, "Online", 1, 0);
}

}  // namespace

void DrawOnlineTab(int x, int w) {
    DrawOnlineHeading(x, w);
    if (loggedIn == 1) DrawLoggedIn(x, w);
    else DrawLoginForm(x);
}

void OnlineTabFrame(int x, int w) {
    DrawOnlineHeading(x, w);
    if (loggedIn == 1) {
        RefreshIfDue();
        DrawLoggedIn(x, w);
    } else {
        DrawLoginForm(x);
        SubmitLoginWhileHeld(x);
        HandleFieldKeys();
    }
}

void DrawOnlineTable(int x, int w, bool tabShown) {
    if (loggedIn == 1) {
        DrawScoreTable(onlineScores, x, w, -1 - currentGameMode, currentLevel, currentGameFlags, tabShown ? 1 : 0);
    }
}

void OnlineTableFrame(int x, int w, bool tabShown) {
    if (!platform::KeyDown(kEnter)) enterLeftField = false;
    DrawOnlineTable(x, w, tabShown);
    if (loggedIn == 1 && tabShown) TrimOldGames(onlineScores, -1 - currentGameMode, currentLevel, currentGameFlags);
    // A refresh asked for this frame empties the selection's entries; the fetch follows next frame.
    if (refreshState == 1) PurgeCurrentSelection();
}

bool LoginFormHoldsKeys() { return activeField != 0 || enterLeftField; }

void ResetLoginForm() {
    previousActiveField = 0;
    enterLeftField = false;
}
