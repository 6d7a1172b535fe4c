#pragma once
// A recorded game: which game made it, what its world was built from, and the
// input word the game read on each of its frames. The framework stores the
// words; only the game knows what their bits mean and how to step them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Replay {
    std::string game;     // the recording game's window title: another game's replay is refused
    std::string version;  // the program version that recorded it
    // What the world and the rules were built from ("path" = "1"), in order.
    std::vector<std::pair<std::string, std::string>> conditions;
    int32_t score = 0;             // the score the game reached when it recorded this
    std::vector<uint16_t> frames;  // one input word per game frame

    // The value recorded for key, or "" when it was not recorded.
    std::string Condition(const std::string& key) const;
};

// Bounds every reader enforces, so a file from elsewhere costs little.
inline constexpr size_t kReplayMaxFrames = 60 * 60 * 60;  // an hour at 60 frames a second
inline constexpr size_t kReplayMaxConditions = 32;
inline constexpr size_t kReplayMaxBytes = 1 << 20;

enum class ReplayProblem { None, NotAReplay, NewerFormat, Damaged, TooLong };

// The bytes of a replay file; the strings are cut to 255 bytes and the
// conditions to the bound, which no game of ours comes near.
std::string EncodeReplay(const Replay& replay);
// Fills replay only when the answer is None.
ReplayProblem DecodeReplay(const std::string& bytes, Replay& replay);
