/*
 * Keeps the running score and a list of popups that each rise a quarter unit per frame and fade
 * out over kPopupFrames frames. AddScore adds to the total and appends a popup. DrawScorePopups,
 * called once per frame, ages, draws and removes them. ResetScorePopups clears both.
 */
#include "display/score_popups.h"

#include <string>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "platform/graphics.h"
#include "shell/plugged_game.h"

int32_t ScoreTotal = 0;
std::list<ore> popupList;

namespace {
constexpr int32_t kPopupFrames = 120;
}

void AddScore(int32_t n, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
    ScoreTotal += n;
    ore popup;
    popup.n = n;
    popup.x = float(x);
    popup.y = float(y);
    popup.t = kPopupFrames;
    popup.r = r;
    popup.g = g;
    popup.b = b;
    popupList.push_back(popup);
}

void DrawScorePopups() {
    platform::SetFont(namedFonts[3]);
    ResetDrawState();
    for (auto it = popupList.begin(); it != popupList.end();) {
        ore& popup = *it;
        // The popup is aged before it is drawn, so the first draw has alpha 119/120 and the 120th
        // draw has alpha 0.
        popup.t -= 1;
        popup.y -= 0.25f;
        SetColourAlpha(float(popup.r), float(popup.g), float(popup.b), float(popup.t) / kPopupFrames);
        // Popups stand in the world, so they move on screen with the game's view.
        DrawTextAligned(int(popup.x), int(popup.y - PluggedGameScroll()), std::to_string(popup.n), 1, 1);
        // A popup whose t has just reached 0 is erased and the iterator moves to the next one, so
        // AddScore's 120 frames give exactly 120 draws.
        it = popup.t == 0 ? popupList.erase(it) : std::next(it);
    }
}

void ResetScorePopups() {
    ScoreTotal = 0;
    popupList.clear();
}
