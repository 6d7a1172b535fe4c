/*
 * Runs the two command-line replay answers. Both read the file before anything else. Checking then
 * steps the game in the game folder with images loaded as shapes only and prints the result.
 * Watching starts up as usual and plays the game in the window.
 */
#include "shell/replay_commands.h"

#include <iostream>

#include "platform/graphics.h"
#include "platform/system.h"
#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "replays/replay_playback.h"
#include "shell/identity.h"
#include "shell/log.h"
#include "shell/startup.h"

namespace {

// The file is read from where the program was started, before any change of folder.
bool ReadReplayOrSay(const std::string& file, Replay& replay) {
    std::string problem;
    if (LoadReplay(file, WindowTitle(), replay, problem)) return true;
    std::cerr << GameTitle() << ": " << problem << "\n";
    return false;
}

// Path 1 named "Hills" gives "2 (Hills)"; an unnamed path gives just "2".
std::string PathName(int path) {
    const std::string& name = Identity().pathNames[size_t(path)];
    return std::to_string(path + 1) + (name.empty() ? "" : " (" + name + ")");
}

}  // namespace

int CheckReplayCommand(const std::string& file) {
    Replay replay;
    if (!ReadReplayOrSay(file, replay)) return 1;
    RecordedConditions recorded;
    if (!ReadRecordedConditions(replay, recorded)) {
        std::cerr << GameTitle() << ": " << file << " does not say which path it was played on\n";
        return 1;
    }
    EnterGameFolderQuietly();
    // Cleared again right after the run, so the flag only covers this playback.
    platform::LoadShapesWithoutDisplay(true);
    ReplayOutcome outcome;
    // A failed playback and an outcome marked unplayable both end in the missing-pictures message
    // below.
    const bool played = PlayRecording(replay, ReplayMode::Check, outcome) && outcome.playable;
    platform::LoadShapesWithoutDisplay(false);
    if (!played) {
        std::cerr << GameTitle() << ": " << file << " cannot be checked: the game's pictures are missing"
                  << " (build the game again to make them)\n";
        return 1;
    }
    std::cout << "Path: " << PathName(recorded.path) << "\n"
              << "Frames: " << outcome.frames << "\n"
              << "Score: " << outcome.score << "\n";
    // The run finished but reached a different score from the one stored in the file, so the check
    // fails with 1.
    if (outcome.score != replay.score) {
        std::cout << "The recording claims a score of " << replay.score << ": it does not reproduce it\n";
        return 1;
    }
    return 0;
}

int WatchReplayCommand(const std::string& file) {
    Replay replay;
    if (!ReadReplayOrSay(file, replay)) return 1;
    // Whatever start-up opened is closed before returning 1.
    if (!StartUp()) {
        CloseLog();
        platform::ShutdownPlatform();
        return 1;
    }
    ReplayOutcome outcome;
    const bool played = PlayRecording(replay, ReplayMode::Watch, outcome);
    CloseLog();
    platform::ShutdownPlatform();
    if (!played) std::cerr << GameTitle() << ": " << file << " does not say which path it was played on\n";
    return played ? 0 : 1;
}
