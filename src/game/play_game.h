#pragma once
// One game: dive, steer through notes and bouncers, reach the floor.
#include <array>
#include <string>

#include "replays/replay_playback.h"

extern std::array<std::string, 128> PhraseTable;  // 25 love-note phrases from 0
void FillPhraseTable();

// One game on the chosen path, recorded; then the name entry and the record.
void PlayGame();
// A recorded game through the same rules, on the path the framework has set.
ReplayOutcome PlayRecordedGame(const Replay& replay, ReplayMode mode);
