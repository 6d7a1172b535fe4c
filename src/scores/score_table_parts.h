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

// The box beside row k (1 to 25) of the list, left of the panel, where a row
// with a kept replay carries its mark.
struct MarkBox {
    int x, y, w, h;
};
MarkBox ReplayMarkBox(const PanelPlace& at, int k);
// The row whose mark box holds the point, or 0.
int ReplayMarkRowAt(const PanelPlace& at, float x, float y);

// The history graph, one column per matching record newest at the right, with
// selection and pins; then the scroll areas.
void DrawScoreGraph(const std::list<Scores>& list, const PanelPlace& at, const Selection& sel, int64_t topScore);
// Height in virtual units of a score's point, 0 to 150 for scores 0 to topScore.
int GraphHeight(int64_t score, int64_t topScore);
