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
#include <vector>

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
    int virtualWidth = 0, virtualHeight = 0;  // the size the world was built for
    // The game as played: the input the rules read in each frame, up to the
    // last frame in which they read any. Its digest names the game whatever
    // the file's bytes, so an edited copy of a kept replay is still the same game.
    std::vector<uint16_t> playedInputs;
};

// Steps the bytes of a replay file. Called on the verifier thread only.
using ReplayChecker = std::function<ReplayRun(const std::string& replayBytes)>;

// What a replay's header says before it is stepped: why the game could not
// have made it (empty when it could), and the frames stepping it will cost.
struct ReplayHeader {
    std::string problem;
    size_t frames = 0;
};
// Reads a replay's header; cheap, and safe on any thread.
using ReplayHeaderReader = std::function<ReplayHeader(const std::string& replayBytes)>;

// The digest of the game a run played: its path, its world's size and the
// input its rules read. Equal games give equal digests.
std::string PlayedGameDigest(const ReplayRun& run);

// Empty when the run reproduces the record kept in table: the path's table,
// the score (both the recording's claim and the stepped one), the badges, the
// best values and whether the game was quit, with no input words past the
// game's end. Otherwise why not, for the log.
std::string RunMismatch(const ReplayRun& run, const GameRecord& record, int table);
