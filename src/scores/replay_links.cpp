/*
 * Links kept replay files to local score records by path and score alone. ReadKeptReplays loads
 * each path's best replay, then the last game's, and skips any file that is missing, fails to load
 * or yields no recorded conditions. RefreshKeptReplays stores that list in keptReplays.
 * ReplayFileOf asks RecordOfReplay about each kept replay in order and returns the first one whose
 * record is the given record.
 */
#include "scores/replay_links.h"

#include "platform/system.h"
#include "replays/replay.h"
#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "shell/identity.h"

std::vector<KeptReplay> keptReplays;

namespace {

constexpr int kPathCount = 3;

void AddIfReadable(std::vector<KeptReplay>& kept, const std::string& file, bool last) {
    if (!platform::FileExists(file)) return;
    Replay replay;
    std::string problem;
    RecordedConditions conditions;
    if (!LoadReplay(file, WindowTitle(), replay, problem) || !ReadRecordedConditions(replay, conditions)) return;
    kept.push_back({file, conditions.path, replay.score, last});
}

bool SameGame(const Scores& record, const KeptReplay& kept) {
    return record.GameMode == kept.path && record.Score == kept.score;
}

}  // namespace

std::vector<KeptReplay> ReadKeptReplays() {
    std::vector<KeptReplay> kept;
    for (int path = 0; path < kPathCount; ++path) AddIfReadable(kept, BestReplayFile(path), false);
    AddIfReadable(kept, LastReplayFile(), true);
    return kept;
}

const Scores* RecordOfReplay(const std::list<Scores>& records, const KeptReplay& kept) {
    // The records are newest first, so only the front can be the last game's; an empty list gives
    // nullptr.
    if (kept.last) return !records.empty() && SameGame(records.front(), kept) ? &records.front() : nullptr;
    const Scores* oldest = nullptr;
    // Each match overwrites the one before, so the last match, the oldest record, is returned.
    for (const Scores& record : records)  // newest first
        if (SameGame(record, kept)) oldest = &record;
    return oldest;
}

std::string ReplayFileOf(const std::list<Scores>& records, const std::vector<KeptReplay>& kept, const Scores* record) {
    if (record == nullptr) return "";
    for (const KeptReplay& replay : kept)
        if (RecordOfReplay(records, replay) == record) return replay.file;
    return "";
}

void RefreshKeptReplays() { keptReplays = ReadKeptReplays(); }
