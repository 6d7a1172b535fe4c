#pragma once
// Honest games for the score server's replay checks: a scripted diver's
// replay, and the record the game would send for that game, learnt by
// stepping the replay once with the server's checker. Header-only: the
// server's replay tests and its benchmarks use it, and they link the game.
#include <string>

#include "game/game_frame.h"
#include "replay_check.h"
#include "replays/replay.h"
#include "shell/identity.h"

namespace honest_replays {

struct HonestGame {
    Replay replay;
    GameRecord record;
    std::string bytes;  // the replay file
};

// A diver who dives at frame 10 and sweeps right and left in turns of `turn`
// frames, for `frames` frames at most. The game must be plugged in (the
// checker does that), since the replay is named after it.
inline Replay SweepingGame(int path, int frames, int turn = 90) {
    Replay replay;
    replay.game = WindowTitle();
    replay.version = "1.0.0";
    replay.conditions = {{"path", std::to_string(path)}, {"virtualWidth", "1280"}, {"virtualHeight", "960"}};
    for (int frame = 1; frame <= frames; ++frame) {
        GameInput input;
        input.dive = frame >= 10 && frame < 20;
        input.right = frame >= 20 && (frame / turn) % 2 == 0;
        input.left = frame >= 20 && (frame / turn) % 2 == 1;
        replay.frames.push_back(InputWord(input));
    }
    return replay;
}

// The replay cut where its game ended, with the score it reached, and the
// record of that game as the game would submit it.
inline HonestGame PlayHonestly(const ReplayChecker& checker, Replay replay, const std::string& name, int64_t timestamp) {
    HonestGame game;
    const ReplayRun run = checker(EncodeReplay(replay));
    replay.frames.resize(run.steppedFrames);
    replay.score = static_cast<int32_t>(run.score);
    game.replay = replay;
    game.bytes = EncodeReplay(replay);
    game.record.score = run.score;
    game.record.name = name;
    game.record.badges = run.badges;
    game.record.timestamp = timestamp;
    game.record.mode = run.path;
    game.record.quit = run.finished ? 0 : 1;
    game.record.best = run.best;
    return game;
}

// The record as the game writes it into its submission.
inline std::string RecordTextOf(const GameRecord& r) {
    std::string text = std::to_string(r.score) + "|" + r.name + "|" + std::to_string(r.badges) + "|" +
                       std::to_string(r.timestamp) + "|" + std::to_string(r.level) + "|" + std::to_string(r.mode) +
                       "|" + std::to_string(r.flags) + "|" + std::to_string(r.quit) + "|;]*-\xA3?O27pO8%|";
    for (size_t k = 1; k <= 30; ++k) text += (k > 1 ? "|" : "") + std::to_string(r.best[k]);
    return text;
}

}  // namespace honest_replays
