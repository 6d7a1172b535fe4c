// The Online tab: the login form until a login succeeds, then "Refresh
// Scores", the message of the day and the server's table.

#include <cstdint>
#include <string>

#include "audio/effects.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "input/controls.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "scores/login_rules.h"
#include "scores/name_entry.h"
#include "scores/online.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "shell/clock.h"

namespace {

constexpr int kOnlineEffect = 99;
constexpr int kFieldWidth = 200, kFieldHeight = 30;

// The login form's red line for what the server said.
const char* ServerRefusalText(const std::string& said) {
    if (said == "BUSY") return "SERVER BUSY, TRY AGAIN";
    if (said == "TOO MANY TRIES") return "TOO MANY TRIES, WAIT";
    if (said == "TOO MANY NEW NAMES") return "TOO MANY NEW NAMES";
    return nullptr;
}
struct Field {
    int number;  // the activeField value
    int textY;   // the text stands at virtualHeight - textY
    // The name field shows its cursor from the split on, the password field
    // before it, so the two blink in turn.
    bool cursorAfterSplit;
};
const Field kNameField{kNameFieldActive, 120, true};
const Field kPasswordField{kPasswordFieldActive, 60, false};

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
    if (activeField == kNoActiveField) return false;
    const Field& f = activeField == kNameFieldActive ? kNameField : kPasswordField;
    return PointerOver(x + 20, virtualHeight - f.textY, kFieldWidth, kFieldHeight);
}

void HandleFieldKeys() {
    if (activeField != kNoActiveField && platform::KeyHit(key::Enter)) {
        activeField = kNoActiveField;
        enterLeftField = true;
    }
    // Both hits are taken, so one Tab moves once.
    if (activeField == kNameFieldActive) {
        const bool down = platform::KeyHit(key::Down), tab = platform::KeyHit(key::Tab);
        if (down || tab) activeField = kPasswordFieldActive;
    } else if (activeField == kPasswordFieldActive) {
        const bool up = platform::KeyHit(key::Up), tab = platform::KeyHit(key::Tab);
        if (up || tab) activeField = kNameFieldActive;
    }
}

bool PointerOverLoginButton(int x) { return PointerOver(x + 50, virtualHeight - 30, kFieldWidth, kFieldHeight); }

void DrawLoginForm(int x) {
    SelectFont(1, 3);
    SetColourAlpha(255, 255, 255);
    DrawTextAligned(x + 10, virtualHeight - 542, "If you're new..", 0, 0);
    DrawTextAligned(x + 30, virtualHeight - 512, "Use a new name,", 0, 0);
    DrawTextAligned(x + 30, virtualHeight - 482, "and you'll be registered.", 0, 0);
    SetColourAlpha(255, 255, 180);
    DrawTextAligned(x + 10, virtualHeight - 422, "If you're returning..", 0, 0);
    DrawTextAligned(x + 30, virtualHeight - 392, "Simply log back in.", 0, 0);
    SetColourAlpha(180, 255, 255);
    DrawTextAligned(x + 10, virtualHeight - 332, "Use a password that's", 0, 0);
    DrawTextAligned(x + 30, virtualHeight - 302, "easy to remember!!", 0, 0);

    if (loginFailed == 1) {
        SetColourAlpha(255, 0, 0);
        const char* refusal = LoginRefusal(loginName, loginPassword);
        if (!refusal && !loginServerRefusal.empty()) refusal = ServerRefusalText(loginServerRefusal);
        DrawTextAligned(x + 10, virtualHeight - 242, refusal ? refusal : "WRONG PASSWORD", 0, 0);
    }

    if (activeField != previousActiveField) PlayEffect(kOnlineEffect, 1, 1, 0);
    previousActiveField = activeField;

    SelectFont(1, 2);
    SetColourAlpha(0, 180, 255);
    DrawTextAligned(x + 10, virtualHeight - 150, "Username", 0, 0);
    DrawTextAligned(x + 10, virtualHeight - 90, "Password", 0, 0);

    SelectFont(1, 3);
    DrawField(kNameField, x, loginName);
    DrawField(kPasswordField, x, std::string(loginPassword.size(), '*'));
    if (activeField == kNameFieldActive) loginName = TextEntry(loginName);
    if (activeField == kPasswordFieldActive) loginPassword = TextEntry(loginPassword);
    if (platform::MouseDown(1) && !PointerOverActiveField(x)) activeField = kNoActiveField;

    SelectFont(1, 2);
    if (PointerOverLoginButton(x)) SetColourAlpha(0, 255, 255);
    else SetColourAlpha(255, 180, 0);
    DrawTextAligned(x + 70, virtualHeight - 30, "Login", 0, 0);
}

// Every frame the button is held sends one attempt (a blocking request), until one succeeds.
void SubmitLoginWhileHeld(int x) {
    if (PointerOverLoginButton(x) && platform::MouseDown(1)) TryLogin();
}

// A finished refresh waits for the button's release; a due fetch (a blocking
// request, with its submissions) runs now.
void RefreshIfDue() {
    if (refreshState == kRefreshDone) {
        if (!platform::MouseDown(1)) {
            refreshState = kRefreshIdle;
            submittedCount = 0;
        }
    } else if (refreshState == kRefreshFetchDue) {
        FetchAndSubmit();
    }
}

void DrawLoggedIn(int x, int w) {
    SelectFont(1, 4);
    SetColourAlpha(255, 255, 255);
    if (PointerOver(x, 120, w, 50)) {
        SetColourAlpha(0, 255, 255);
        if (platform::MouseDown(1) && refreshState == kRefreshIdle) refreshState = kRefreshPurgeDue;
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
    if (!platform::KeyDown(key::Enter)) enterLeftField = false;
    ResendReplayWhenDue();
    DrawOnlineTable(x, w, tabShown);
    if (loggedIn == 1 && tabShown) TrimOldGames(onlineScores, -1 - currentGameMode, currentLevel, currentGameFlags);
    // A refresh asked for this frame empties the selection's entries; the fetch follows next frame.
    if (refreshState == kRefreshPurgeDue) PurgeCurrentSelection();
}

bool LoginFormHoldsKeys() { return activeField != kNoActiveField || enterLeftField; }
