/*
 * Builds the server's replay checker and header reader on the game's own code.
 * MakeGameReplayChecker plugs the game in, loads its sprite shapes without a display and returns
 * Step. Step decodes a replay, plays it in check mode and reports what the game ended with.
 * ReadHeader only decodes the replay and reads its recorded conditions. Step reads process-wide
 * game state such as badgeMask and bestValues, so the checker must be made before either is used.
 */
#include "game_replay_check.h"

#include <filesystem>
#include <system_error>

#include "game/game_images.h"
#include "game/heron_wren.h"
#include "platform/graphics.h"
#include "replays/replay_keeping.h"
#include "replays/replay_playback.h"
#include "scores/scores.h"
#include "shell/identity.h"
#include "shell/plugged_game.h"

namespace {

// run is returned untouched if decoding, the game's title, the conditions or the playback fail;
// readable becomes true only after a playable run.
ReplayRun Step(const std::string& bytes) {
    ReplayRun run;
    Replay replay;
    RecordedConditions recorded;
    if (DecodeReplay(bytes, replay) != ReplayProblem::None || replay.game != WindowTitle() ||
        !ReadRecordedConditions(replay, recorded))
        return run;
    ReplayOutcome outcome;
    if (!PlayRecording(replay, ReplayMode::Check, outcome) || !outcome.playable) return run;
    run.readable = true;
    run.path = recorded.path;
    run.claimedScore = replay.score;
    run.recordedFrames = replay.frames.size();
    run.steppedFrames = outcome.frames;
    run.score = outcome.score;
    run.finished = outcome.finished;
    // What the game hands its record at the end, as it stands after the last frame.
    run.badges = badgeMask;
    run.best = bestValues;
    run.virtualWidth = recorded.virtualWidth;
    run.virtualHeight = recorded.virtualHeight;
    // playedInputs is cut to the frames actually played before it moves into run.
    outcome.playedInputs.resize(outcome.playedFrames);
    run.playedInputs = std::move(outcome.playedInputs);
    return run;
}

ReplayHeader ReadHeader(const std::string& bytes) {
    ReplayHeader header;
    Replay replay;
    RecordedConditions recorded;
    if (DecodeReplay(bytes, replay) != ReplayProblem::None) {
        header.problem = "not a whole replay file";
        return header;
    }
    if (replay.game != WindowTitle()) {
        header.problem = "a replay of another game";
        return header;
    }
    // Any problem with the recorded conditions is written into header.problem, and frames is
    // filled either way.
    ReadRecordedConditions(replay, recorded, &header.problem);
    header.frames = replay.frames.size();
    return header;
}

}  // namespace

ReplayChecker MakeGameReplayChecker(const std::string& dataFolder, std::string& error) {
    PlugInIdentity(HeronWrenIdentity());
    PlugInGame(HeronWrenGame());
    platform::LoadShapesWithoutDisplay(true);
    // The pictures are read from the game's folder; the server's own relative
    // paths (its database, its message of the day) stay as they were given.
    std::error_code failed;
    // The working directory is changed only while LoadGameSprites runs, then set back; if any step
    // fails, what follows is skipped.
    const auto serverFolder = std::filesystem::current_path(failed);
    const auto gameFolder = std::filesystem::path(dataFolder) / GameFolder();
    if (!failed) std::filesystem::current_path(gameFolder, failed);
    if (!failed) {
        LoadGameSprites();
        std::filesystem::current_path(serverFolder, failed);
    }
    // gameSprites of 0 counts as a failure, whether the folder change or the loading failed.
    if (gameSprites == 0) {
        error = "the game's pictures cannot be read from " + gameFolder.string();
        return {};
    }
    return Step;
}

ReplayHeaderReader MakeGameReplayHeaderReader() { return ReadHeader; }
