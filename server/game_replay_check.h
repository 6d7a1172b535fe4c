#pragma once
// The score server's replay checker: the game's own rules, stepped with
// nothing drawn and nothing heard, as the game's --check-replay does.
#include <string>

#include "replay_check.h"

// Loads the collision shapes of the game's pictures from dataFolder (the
// folder that holds the game's own folder, like the game's Files/). An empty
// checker, with the reason in error, when they cannot be loaded. Made once:
// the rules keep their state in the process, so the checker runs on one thread.
ReplayChecker MakeGameReplayChecker(const std::string& dataFolder, std::string& error);
// Reads what a replay says of itself, refusing the conditions the game cannot
// make, before it waits for its check. Use it after MakeGameReplayChecker,
// which plugs the game in.
ReplayHeaderReader MakeGameReplayHeaderReader();
