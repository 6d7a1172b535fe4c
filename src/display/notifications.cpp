#include "display/notifications.h"

#include <algorithm>
#include <iterator>

#include "display/assets.h"
#include "display/display_state.h"
#include "display/draw_helpers.h"
#include "platform/graphics.h"

std::list<ment> notifications;

void DrawNotifications() {
    constexpr int kFreshFrames = 60, kLifeFrames = 180, kLineStep = 14, kBottomRoom = 16;
    SetScaleXY(1, 1);
    platform::SetFont(namedFonts[3]);
    // The larger text of a small window is taller than the room the lines
    // were laid out for: each box then stands on the one below, and the
    // lowest on the screen's bottom edge, so every one shows whole.
    const int lineHeight = platform::TextHeight("Ag");
    float y = float(virtualHeight - std::max(kBottomRoom, lineHeight));
    for (auto it = notifications.begin(); it != notifications.end();) {
        ment& note = *it;
        note.tick += 1;
        const bool fresh = note.tick < kFreshFrames;
        // A fresh notification stands out: black on yellow, then white on black.
        if (fresh)
            SetColourAlpha(255, 255, 0, 0.7f);
        else
            SetColourAlpha(0, 0, 0, 0.7f);
        platform::DrawRect(0, y, float(platform::TextWidth(note.txt)), float(platform::TextHeight(note.txt)));
        if (fresh)
            SetColourAlpha(0, 0, 0, 1);
        else
            SetColourAlpha(255, 255, 255, 1);
        platform::DrawText(0, y, note.txt);
        y -= float(std::max(kLineStep, lineHeight));
        it = note.tick == kLifeFrames ? notifications.erase(it) : std::next(it);
    }
}

void AddNotification(const std::string& text, int c) { notifications.emplace_back(text, c); }

void ResetNotifications() { notifications.clear(); }
