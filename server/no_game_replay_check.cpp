// A server built without the game has no rules to step a replay with: it
// refuses every replay, so --verified-only tables list nothing.
#include "game_replay_check.h"

ReplayChecker MakeGameReplayChecker(const std::string&, std::string& error) {
    error = "this server was built without the game, so it cannot check replays";
    return {};
}

ReplayHeaderReader MakeGameReplayHeaderReader() { return {}; }
