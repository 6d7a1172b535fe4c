#pragma once
// Replay files on disk: written aside and renamed into place like the score
// file, read with every check, refused with a message a player can act on.
#include <string>

#include "replays/replay.h"

// False when the file could not be written; an older file at path is then kept.
bool SaveReplay(const std::string& path, const Replay& replay);

// Reads a replay that game (a window title) recorded. On any problem, replay
// is left as it was and message says what is wrong with the file, naming it.
bool LoadReplay(const std::string& path, const std::string& game, Replay& replay, std::string& message);
