#pragma once
// What the score server learns from stepping a submitted replay with the
// game's own rules, and the rule that decides whether it proves a record.
// The stepping itself is the game's (game_replay_check.h); this side knows
// only the result, so the server's core and its tests stay free of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "score_store.h"

struct ReplayRun {
    bool readable = false;       // a whole replay of this game, on a path it has, that could be stepped
    int path = 0;                // the path it was recorded on, from 0
    int64_t claimedScore = 0;    // the score the recording says it reached
    size_t recordedFrames = 0;   // the input words it holds
    size_t steppedFrames = 0;    // the frames the rules stepped before the game ended
    int64_t score = 0;           // what the rules gave
    bool finished = false;       // the game reached its own end (not left through the pause menu)
    int32_t badges = 0;
    std::array<int32_t, 31> best{};  // elements 1 to 30, as the game hands them to its record
};

// Steps the bytes of a replay file. Called on the verifier thread only.
using ReplayChecker = std::function<ReplayRun(const std::string& replayBytes)>;

// Empty when the run reproduces the record kept in table: the path's table,
// the score (both the recording's claim and the stepped one), the badges, the
// best values and whether the game was quit, with no input words past the
// game's end. Otherwise why not, for the log.
std::string RunMismatch(const ReplayRun& run, const GameRecord& record, int table);
