#pragma once
// Which local records have a kept replay. The replay files say only the path
// and the score, and the score file stays as players have it, so a record is
// found by those two: the title table marks it and a click on the mark watches it.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "scores/scores.h"

struct KeptReplay {
    std::string file;
    int path = 0;
    int64_t score = 0;
    bool last = false;  // the last game's; otherwise its path's best
};

// The kept replays that can be read, each path's best first, then the last game.
std::vector<KeptReplay> ReadKeptReplays();

// The local record a kept replay belongs to, or nullptr. The last game is the
// newest record, so it is that one or none. A path's best is only replaced by
// a higher score, so of records of the same path and score it is the oldest.
const Scores* RecordOfReplay(const std::list<Scores>& records, const KeptReplay& kept);

// The replay file to watch for record, or "" when none is linked to it.
std::string ReplayFileOf(const std::list<Scores>& records, const std::vector<KeptReplay>& kept, const Scores* record);

// What the title table marks: read when the title screen starts and after
// every game or watching, not every frame.
extern std::vector<KeptReplay> keptReplays;
void RefreshKeptReplays();
