/*
 * Each recording begins with the current path and virtual size written as text conditions. When a
 * game ends, those conditions are parsed and checked again before anything is kept. The replay is
 * saved first as the last game, then as its path's best when it beats the kept one.
 */
#include "replays/replay_keeping.h"

#include <charconv>

#include "display/display_state.h"
#include "replays/replay_files.h"
#include "shell/command_line.h"
#include "shell/game_choice.h"
#include "shell/identity.h"
#include "shell/log.h"

namespace {

constexpr int kPathCount = 3;
// Sizes no display of ours comes near: a recording claiming more is refused.
constexpr int kLargestVirtualSide = 16384;

// True only when the whole text is one number within lowest and highest inclusive: "12" passes,
// "12x" fails because parsing stops before the end, and "" fails.
bool ReadNumber(const std::string& text, int lowest, int highest, int& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && !text.empty() && number >= lowest && number <= highest;
}

void Save(const std::string& file, const Replay& replay) {
    if (!SaveReplay(file, replay)) Log("\tCould not write the replay " + file);
}

}  // namespace

std::string LastReplayFile() { return "replay-last.rpl"; }

// Paths count from 0 but the file names count from 1: path 0 gives replay-best-path1.rpl.
std::string BestReplayFile(int path) { return "replay-best-path" + std::to_string(path + 1) + ".rpl"; }

Replay StartRecording() {
    Replay replay;
    replay.game = WindowTitle();
    replay.version = ProgramVersion();
    replay.conditions = {{"path", std::to_string(currentGameMode)},
                         {"virtualWidth", std::to_string(virtualWidth)},
                         {"virtualHeight", std::to_string(virtualHeight)}};
    return replay;
}

bool ReadRecordedConditions(const Replay& replay, RecordedConditions& conditions, std::string* problem) {
    const auto refuse = [&](const std::string& why) {
        if (problem) *problem = why;
        return false;
    };
    // Paths run from 0 to kPathCount - 1, that is 0 to 2.
    if (!ReadNumber(replay.Condition("path"), 0, kPathCount - 1, conditions.path))
        return refuse("it does not say which of the game's paths it was played on");
    if (!ReadNumber(replay.Condition("virtualWidth"), 1, kLargestVirtualSide, conditions.virtualWidth) ||
        !ReadNumber(replay.Condition("virtualHeight"), 1, kLargestVirtualSide, conditions.virtualHeight))
        return refuse("it does not say the size its world was built for");
    // Width and height must match the same listed pair; a width from one entry with a height from
    // another is refused.
    for (const VirtualSize& size : kVirtualSizes)
        if (size.width == conditions.virtualWidth && size.height == conditions.virtualHeight) return true;
    return refuse("its world was built for " + std::to_string(conditions.virtualWidth) + "x" +
                  std::to_string(conditions.virtualHeight) + ", a size the game never plays at");
}

void KeepRecording(const Replay& replay) {
    RecordedConditions conditions;
    // A game longer than any reader takes (hours in the ready phase) is not kept.
    if (!ReadRecordedConditions(replay, conditions) || replay.frames.size() > kReplayMaxFrames) return;
    Save(LastReplayFile(), replay);
    const std::string bestFile = BestReplayFile(conditions.path);
    Replay best;
    std::string problem;
    // An equal score keeps the older best; a best that is missing, unreadable or recorded by
    // another game is replaced.
    if (LoadReplay(bestFile, WindowTitle(), best, problem) && best.score >= replay.score) return;
    Save(bestFile, replay);
}
