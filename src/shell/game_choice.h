#pragma once
// What the next game is played on, chosen on the title screen (the path) or
// by the game (its level and flags). Read by the score records, the replays
// and the game alike, so it sits below all of them.

extern int currentGameMode, currentLevel, currentGameFlags;  // currentGameMode: the path, from 0
