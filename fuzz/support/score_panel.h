#pragma once
// Follows score records to where the player sees them: the score table panel
// of their selection, drawn with the pointer on a list row and on a graph
// column picked by the input, so the detail box shows a record too.
#include <list>
#include <set>
#include <tuple>

#include "platform/graphics.h"
#include "platform/testing/harness.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "support/fuzz_support.h"

namespace fuzzing {

inline void ShowScorePanels(std::list<Scores>& list, Decisions& take) {
    constexpr int kPanelX = 660, kPanelW = 560, kMostSelections = 3;
    const int bottom = platform::VirtualHeight() - 10;
    // Nobody looks at the picture: the panel makes all its draw calls, but
    // none is built into a frame, which was most of their cost.
    platform::harness::DiscardDraws(true);
    std::set<std::tuple<int, int, int>> selections;
    for (const Scores& record : list) {
        if (selections.size() == kMostSelections) break;
        selections.insert({record.GameMode, record.Level, record.GameFlags});
    }
    for (const auto& [mode, level, flags] : selections) {
        graphScroll = take.Between(0, 125) * 8;
        platform::harness::SetMouseButton(1, take.Byte() & 1);
        const int row = take.Between(1, 25);
        platform::harness::SetPointer(kPanelX + 20, static_cast<float>(bottom - 579 + 17 * (row - 1) + 8));
        DrawScoreTable(list, kPanelX, kPanelW, mode, level, flags, 1);
        TrimOldGames(list, mode, level, flags);
        const int column = take.Between(0, 60);
        platform::harness::SetPointer(static_cast<float>(platform::VirtualWidth() - 24 + graphScroll - 18 * column),
                                      static_cast<float>(bottom - 75));
        DrawScoreTable(list, kPanelX, kPanelW, mode, level, flags, 1);
        TrimOldGames(list, mode, level, flags);
        platform::harness::SetMouseButton(1, false);
    }
    platform::harness::DiscardDraws(false);
}

}  // namespace fuzzing
