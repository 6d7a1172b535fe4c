#pragma once
// The score table panel on the title screen: the best 25, the history graph and the detail box.
#include <list>

#include "scores/scores.h"

extern int markIndex;
extern int graphScroll;

void DrawScoreTable(std::list<Scores>& list, int x, int w, int mode, int level, int flags, int shown);
// The Hiscores tab's own content, drawn when that tab is selected (I: the panel's centre).
void DrawHiscoresTab(int panelLeft, int panelWidth);
