#pragma once
// The score table panel on the title screen: the best 25, the history graph
// of every game of the selection, and the detail box of one game.
#include <array>
#include <list>
#include <optional>
#include <string>

#include "scores/scores.h"

// Slots 1 to 25, filled from slot 1 in falling score order; rebuilt by every
// call of DrawScoreTable and valid until its list changes.
extern std::array<const Scores*, 26> topList;
// The best local record of the last local selection shown (a copy, so it
// survives the list being trimmed or reloaded).
extern std::optional<Scores> localBest;
// The record in the detail box during the last call; none between calls that draw nothing.
extern const Scores* selectedRecord;
// 0 nothing pinned; 1 and up a graph column; 1001 to 1025 a row of the list.
extern int markIndex;
extern int graphScroll;  // 0 to 1000
// The kept replay whose mark beside a row of the local list was clicked, or "";
// the title screen takes it and clears it.
extern std::string replayAskedFor;

// Every title frame, shown or not: it also keeps localBest.
// A record matches when its GameMode, Level and GameFlags equal mode, level and
// flags; a negative mode is the online table. shown is 1 to draw and interact.
void DrawScoreTable(const std::list<Scores>& list, int x, int w, int mode, int level, int flags, int shown);
// After a shown DrawScoreTable of the same selection: drops the games its graph
// showed for the last time, those after the 50 newest that are not among the
// best 25 of the top list it built.
void TrimOldGames(std::list<Scores>& list, int mode, int level, int flags);
// The Hiscores tab's heading and background colour, drawn while that tab is
// selected; panelLeft and panelWidth are the tab panel's left edge and width.
void DrawHiscoresTab(int panelLeft, int panelWidth);
// Back to the start values (tests).
void ResetScoreTable();
