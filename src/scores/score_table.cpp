#include "scores/score_table.h"
// STUB
int markIndex = 0, graphScroll = 0;
void DrawScoreTable(std::list<Scores>&, int, int, int, int, int, int) {}
void DrawHiscoresTab(int, int) {}
