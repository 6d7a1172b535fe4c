#pragma once
// A recording of either game stepped as the score server checks one: no
// display, no sound, the game's own rules from its recorded path and size.
// The end state is summed up in a digest of every field the rules keep, so
// two systems that step a game alike give the same digest, and a single
// differing bit anywhere gives another.
#include <cstddef>
#include <cstdint>
#include <string>

#include "replays/replay.h"

struct FixedRun {
    bool stepped = false;  // the game was known and its recording playable
    int32_t score = 0;
    size_t frames = 0;
    int path = 0;
    bool finished = false;  // the game reached its own end
    uint64_t digest = 0;
};

// The generated data folders each game runs in (their Files/).
struct GameDataFolders {
    std::string heron, orchard;
};
GameDataFolders BuiltDataFolders();  // the ones the build made

FixedRun StepFixedReplay(const Replay& replay, const GameDataFolders& folders);

// The heron's collisions test the pixels of its sprite sheet, which the build
// generates: a digest of the decoded picture (0 when it cannot be read), so a
// build whose generator draws one pixel differently is caught.
uint64_t ShapesDigest(const GameDataFolders& folders);
inline constexpr const char* kShapesFile = "290/gfx.png";

// The digest as the table writes it: 16 hexadecimal digits.
std::string DigestText(uint64_t digest);
