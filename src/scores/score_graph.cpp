#include <algorithm>
#include <limits>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "scores/score_table.h"
#include "scores/score_table_parts.h"

namespace {

constexpr int kGraphHeight = 150;
constexpr int kColumnStep = 18;
constexpr int kGraphDotFrame = 7;
constexpr int kNewestKept = 50;
constexpr int kScrollStep = 8;
constexpr int kMaxScroll = 1000;

bool InTopList(const Scores* record) {
    return std::find(topList.begin() + 1, topList.end(), record) != topList.end();
}

// Old games that are not among the best 25 are dropped once there are 50 newer
// ones; p counts the selection's records from the newest, 1 first.
bool OutlivedInHistory(int p, const Scores* record) { return p > kNewestKept && !InTopList(record); }

struct Point {
    int x, y;
};

}  // namespace

void TrimOldGames(std::list<Scores>& list, int mode, int level, int flags) {
    const Selection sel{mode, level, flags};
    int p = 0;
    for (auto it = list.begin(); it != list.end();) {
        if (sel.Matches(*it) && OutlivedInHistory(++p, &*it)) it = list.erase(it);
        else ++it;
    }
}

int GraphHeight(int64_t score, int64_t topScore) {
    if (topScore <= 0) topScore = 1;
    // Scores from a hand-edited file may lie far outside; keep the drawing in range.
    constexpr int64_t kFarthest = 100000;
    const int64_t safe = std::numeric_limits<int64_t>::max() / kGraphHeight;
    if (score > -safe && score < safe) {
        return static_cast<int>(std::clamp<int64_t>(score * kGraphHeight / topScore, -kFarthest, kFarthest));
    }
    // Beyond that the product leaves the 64-bit range: clamp it as a real
    // number first, because converting it back as it stands is undefined.
    const long double h = static_cast<long double>(score) * kGraphHeight / static_cast<long double>(topScore);
    return static_cast<int>(std::clamp<long double>(h, -kFarthest, kFarthest));
}

void DrawScoreGraph(const std::list<Scores>& list, const PanelPlace& at, const Selection& sel, int64_t topScore) {
    const int b = at.bottom;
    int columnX = at.virtualWidth - 24 + graphScroll;
    bool havePrevious = false;
    Point previous{0, 0};
    int p = 0;
    for (const Scores& matched : list) {
        if (!sel.Matches(matched)) continue;
        const Scores* record = &matched;
        ++p;
        if (p == markIndex && selectedRecord == nullptr) selectedRecord = record;

        if (columnX > at.x + 1) {
            const int h = GraphHeight(record->Score, topScore);
            const Point point{columnX, b - h};
            SetColourAlpha(255.0f - static_cast<float>(h), 255, 80, 1);
            DrawImageBudgeted(iconsSmooth, columnX - 8, b - h - 8, kGraphDotFrame, 1);
            SetColourAlpha(255, 80.0f + static_cast<float>(h), 80);
            if (havePrevious) platform::DrawLine(point.x, point.y, previous.x, previous.y);
            SetColourAlpha(0, 0, 0, 0.3f);
            platform::DrawLine(columnX - 9, b - kGraphHeight, columnX - 9, b - 1);
            previous = point;
            havePrevious = true;
            if (PointerOver(columnX - 9, b - kGraphHeight, 19, kGraphHeight)) {
                selectedRecord = record;
                if (platform::MouseDown(1)) markIndex = p;
            }
            if (selectedRecord == record) {
                SetColourAlpha(255, 255, 255, 0.3f);
                platform::DrawRect(columnX - 9, b - kGraphHeight, 19, kGraphHeight);
            }
            columnX -= kColumnStep;
        }
        if (selectedRecord == record && platform::MouseDown(1)) markIndex = p;
        // The detail box must never show a record that TrimOldGames drops after this frame's drawing.
        if (selectedRecord == record && OutlivedInHistory(p, record)) selectedRecord = nullptr;
    }

    if (PointerOver(at.virtualWidth - at.w - 32, b - kGraphHeight, 64, kGraphHeight) && graphScroll < kMaxScroll) {
        graphScroll += kScrollStep;
    }
    if (PointerOver(at.virtualWidth - 32, b - kGraphHeight, 62, kGraphHeight) && graphScroll > 0) {
        graphScroll -= kScrollStep;
    }
}
