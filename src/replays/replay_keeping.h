#pragma once
// Every game is recorded. The framework starts each recording with what any
// game's world may be built from (the chosen path and the virtual size) and
// keeps the finished ones beside the score file: the last game, and the best
// game of each path, so a player's best runs survive restarts.
#include <string>

#include "replays/replay.h"

// An empty recording of a game about to start on the chosen path at the
// display's virtual size; the game adds one input word per frame and its score.
Replay StartRecording();

// Keeps a finished game as the last game and, when it scored more than the
// kept best of its path (or no readable best is kept), as that path's best.
// A file that cannot be written leaves the one before it as it was.
void KeepRecording(const Replay& replay);

// The files, in the game folder (the program's folder while it runs).
std::string LastReplayFile();
std::string BestReplayFile(int path);  // path as the title screen counts them, from 0

// The conditions every recording holds, read back. False, with the reason in
// problem when one is given, when one is missing or is not one the game can
// make: a path it has, a virtual size a display setup can choose. A world
// built from anything else was never played, however well it scores.
struct RecordedConditions {
    int path = 0;
    int virtualWidth = 0, virtualHeight = 0;
};
bool ReadRecordedConditions(const Replay& replay, RecordedConditions& conditions, std::string* problem = nullptr);
