/*
 * Builds and draws the score table panel on each title frame. DrawScoreTable ranks the matching
 * records into topList and, when shown, draws the backdrop, the history graph, the rows with their
 * replay marks, and last the detail box. selectedRecord is cleared at the start of each call, then
 * overwritten by whatever the pointer is over: graph first, then marks, then rows, so the last
 * hover drawn wins. markIndex brings back a pinned choice on frames where nothing is pointed at.
 * ResetScoreTable returns every shared global to its start value.
 */
#include "scores/score_table.h"

#include <algorithm>
#include <cstdio>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "display/frame_state.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "scores/badges.h"
#include "scores/dates.h"
#include "scores/replay_links.h"
#include "scores/score_table_parts.h"

// Indexed by row number, so row k reads topList[k]; slot 0 is never given a record.
std::array<const Scores*, 26> topList{};
std::optional<Scores> localBest;
const Scores* selectedRecord = nullptr;
int markIndex = 0, graphScroll = 0;
std::string replayAskedFor;

namespace {

constexpr int kListRows = 25;
constexpr int kRowHeight = 17;
constexpr size_t kListedNameLength = 24;
constexpr int kPinnedRow = 1000;
constexpr int kListTop = 579;  // above the panel's bottom
constexpr int kMarkWidth = 14;

bool mouseWasDown = false;  // a click on a mark acts on the press, once

// Falling score order; a record goes above the first one it beats, so of two
// equal scores the newer (met first) stays above. Returns the top score.
int64_t BuildTopList(const std::list<Scores>& list, const Selection& sel) {
    topList.fill(nullptr);
    int64_t top = 0;
    for (const Scores& record : list) {
        if (!sel.Matches(record)) continue;
        top = std::max(top, record.Score);
        // Worked example with matching scores 5, 9, 9 met in that order: 5 fills slot 1; the first
        // 9 beats it and takes slot 1, pushing 5 to slot 2; the second 9 does not beat slot 1's 9
        // but beats 5, so it takes slot 2. A record that beats none goes into the first empty
        // slot, and with all 25 full it is skipped.
        int slot = 0;
        for (int s = 1; s <= kListRows && slot == 0; ++s) {
            if (topList[s] != nullptr && topList[s]->Score < record.Score) slot = s;
        }
        for (int s = 1; s <= kListRows && slot == 0; ++s) {
            if (topList[s] == nullptr) slot = s;
        }
        if (slot == 0) continue;
        for (int s = kListRows; s > slot; --s) topList[s] = topList[s - 1];
        topList[slot] = &record;
    }
    // An empty selection, or one whose scores are all 0 or below, returns 1, so nothing downstream
    // divides by a top score of 0.
    return top == 0 ? 1 : top;
}

void DrawBackdrop(const PanelPlace& at, bool online) {
    const int d = online ? 0 : 8;
    SetScaleXY(1);
    ResetDrawState();
    SetColourAlpha(0, 0, 0, 0.6f);
    platform::DrawRect(at.x + 7, at.bottom - 575 - d, at.w + 2, 575);
    SetColourAlpha(0, 0, 80, 1);
    platform::DrawLine(at.x + 7, at.bottom - 150, at.virtualWidth - 8, at.bottom - 150);
}

std::string TwelveDigits(int64_t score) {
    char text[32];
    // Zero-padded to twelve characters, so 1234 shows as 000000001234 and the right-aligned column
    // keeps one width; a longer score prints in full.
    std::snprintf(text, sizeof text, "%012lld", static_cast<long long>(score));
    return text;
}

// Row 1 starts 579 above the bottom and each row 17 lower: row 25 starts at bottom - 171 and ends
// at bottom - 154, just above the graph.
int RowTop(const PanelPlace& at, int k) { return at.bottom - kListTop + kRowHeight * (k - 1); }

// A light play sign on a dark square, so it reads over any picture.
void DrawReplayMark(const MarkBox& box, bool lit) {
    SetColourAlpha(0, 0, 0, 0.6f);
    platform::DrawRect(float(box.x), float(box.y), float(box.w), float(box.h));
    if (lit) SetColourAlpha(255, 255, 255, 1);
    else SetColourAlpha(255, 220, 120, 1);
    const int middle = box.y + box.h / 2;
    // Six one-unit columns of heights 11, 9, 7, 5, 3 and 1, each centred on the middle line, form
    // a triangle pointing right.
    for (int c = 0; c <= 5; ++c) platform::DrawRect(float(box.x + 4 + c), float(middle - 5 + c), 1, float(11 - 2 * c));
}

// The row's mark, when it has a kept replay: pointing at it selects the row,
// a press on it asks to watch.
void MarkRow(const PanelPlace& at, int k, const std::string& replayFile, bool pressed) {
    if (replayFile.empty()) return;
    const MarkBox box = ReplayMarkBox(at, k);
    const bool over = ReplayMarkRowAt(at, float(pointerX), float(pointerY)) == k;
    if (over) {
        selectedRecord = topList[k];
        if (pressed) replayAskedFor = replayFile;
    }
    DrawReplayMark(box, over);
}

void DrawListRow(const PanelPlace& at, int k) {
    const Scores* record = topList[k];
    const int y = RowTop(at, k);
    // A pinned row is brought back only when neither the graph nor this row's mark has already
    // chosen a record this frame.
    if (markIndex == k + kPinnedRow && selectedRecord == nullptr) selectedRecord = record;
    SetColourAlpha(255, 255, 255, 1);
    if (PointerOver(at.x + 9, y, at.w, 18)) {
        selectedRecord = record;
        if (platform::MouseDown(1)) markIndex = k + kPinnedRow;
    }
    DrawTextAligned(at.x + 9, y, record->Name.substr(0, kListedNameLength), 0, 0);
    DrawTextAligned(at.x + at.w + 1, y, TwelveDigits(record->Score), 2, 0);
    if (selectedRecord == record) {
        SetColourAlpha(255, 255, 255, 0.3f);
        platform::DrawRect(at.x + 9, y, at.w, kRowHeight);
    }
}

void DrawDetailBox(const PanelPlace& at, const Scores& record, bool online) {
    const int b = at.bottom;
    if (online) SetColourAlpha(125, 180, 125, 1);
    else SetColourAlpha(255, 255, 255, 0.6f);
    platform::DrawRect(at.x + 3, b - 719, at.w, 140);

    platform::SetFont(namedFonts[1]);
    SetColourAlpha(80, 80, 0);
    DrawTextAligned(at.x + 9, b - 715, record.Name, 0, 0);
    SetColourAlpha(0, 0, 80);
    DrawTextAligned(at.x + at.w + 1, b - 694, std::to_string(record.Score), 2, 0);

    platform::SetFont(namedFonts[4]);
    SetColourAlpha(0, 80, 0);
    if (record.Best[30] == 1) DrawTextAligned(at.x + 9, b - 669, "Complete!", 0, 1);

    SetColourAlpha(0, 0, 0);
    platform::SetFont(namedFonts[3]);
    DrawTextAligned(at.x + 9, b - 583, DateText(record.Timestamp) + ", " + TimeText(record.Timestamp), 0, 2);

    SetScaleXY(0.28f);
    SetColourAlpha(255, 255, 255);
    for (int k = 1; k <= badgeCount; ++k) {
        if (!BadgeEarned(record.Badges, k)) continue;
        SetColourAlpha(255, 255, 255, 1);
        DrawImageBudgeted(badgeImage, at.x + 11 + 20 * (k - 1), b - 629, k - 1, 1);
    }
    SetScaleXY(1);
}

}  // namespace

MarkBox ReplayMarkBox(const PanelPlace& at, int k) { return {at.x - kMarkWidth - 2, RowTop(at, k) + 1, kMarkWidth, kRowHeight - 2}; }

int ReplayMarkRowAt(const PanelPlace& at, float x, float y) {
    for (int k = 1; k <= kListRows; ++k) {
        const MarkBox box = ReplayMarkBox(at, k);
        // The bounds are half-open: a point on a box's right or bottom edge belongs to no box, and
        // since boxes are 2 apart at most one row can match.
        if (x >= float(box.x) && x < float(box.x + box.w) && y >= float(box.y) && y < float(box.y + box.h)) return k;
    }
    return 0;
}

void DrawScoreTable(const std::list<Scores>& list, int x, int w, int mode, int level, int flags, int shown) {
    const PanelPlace at{x, w, platform::VirtualWidth(), platform::VirtualHeight() - 10};
    const Selection sel{mode, level, flags};
    const bool online = mode < 0;
    // Cleared on every call, not only shown ones: between calls the record
    // may have left the list, and nothing reads the selection then.
    selectedRecord = nullptr;

    // Built on every call, shown or not, because localBest and TrimOldGames both read the top
    // list.
    const int64_t top = BuildTopList(list, sel);
    if (shown) {
        DrawBackdrop(at, online);
        DrawScoreGraph(list, at, sel, top);
    }

    const bool mouseDown = platform::MouseDown(1);
    // True only on the first shown frame on which the button is down, since mouseWasDown is
    // updated by shown calls alone.
    const bool pressed = shown && mouseDown && !mouseWasDown;
    if (shown) mouseWasDown = mouseDown;
    platform::SetFont(namedFonts[3]);
    // The loop stops at the first empty slot; BuildTopList fills slots from 1 with no gaps.
    for (int k = 1; k <= kListRows && topList[k] != nullptr; ++k) {
        // For a local selection the copy is taken even when nothing is drawn; with no matching
        // record, localBest keeps its earlier value.
        if (k == 1 && mode >= 0) localBest = *topList[1];
        if (!shown) continue;
        // The online table's records are no games of this machine. Marked
        // first: pointing at the mark lights its row.
        if (!online && !keptReplays.empty()) MarkRow(at, k, ReplayFileOf(list, keptReplays, topList[k]), pressed);
        DrawListRow(at, k);
    }

    if (shown && selectedRecord != nullptr) DrawDetailBox(at, *selectedRecord, online);
}

void DrawHiscoresTab(int panelLeft, int panelWidth) {
    backgroundTarget = {0.2f, 0, 1};
    SetColourAlpha(255, 255, 255, 1);
    SelectFont(1, 7);
    DrawTextAligned(panelLeft + panelWidth / 2, 50, "Hiscores", 1, 0);
}

void ResetScoreTable() {
    // It also empties keptReplays and forgets a held button, so the next shown call treats a
    // button that is down as a fresh press.
    topList.fill(nullptr);
    localBest.reset();
    selectedRecord = nullptr;
    markIndex = graphScroll = 0;
    replayAskedFor.clear();
    keptReplays.clear();
    mouseWasDown = false;
}
