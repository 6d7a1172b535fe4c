#pragma once
// The pieces of the score table panel, shared between its files.
#include <cstdint>
#include <list>

#include "scores/scores.h"

struct PanelPlace {
    int x, w;            // the tab panel's left edge and width
    int virtualWidth;    // VW
    int bottom;          // B: the virtual height - 10
};

struct Selection {
    int mode, level, flags;
    bool Matches(const Scores& r) const {
        return r.GameMode == mode && r.Level == level && r.GameFlags == flags;
    }
};

// The history graph, one column per matching record newest at the right, with
// selection and pins; then the scroll areas.
void DrawScoreGraph(const std::list<Scores>& list, const PanelPlace& at, const Selection& sel, int64_t topScore);
// Height in virtual units of a score's point, 0 to 150 for scores 0 to topScore.
int GraphHeight(int64_t score, int64_t topScore);
