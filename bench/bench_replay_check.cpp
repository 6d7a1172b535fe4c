// Checking a recorded game with nothing drawn: the game's own rules stepped
// frame by frame, with the sprites loaded as collision shapes only, as
// --check-replay does. Each path is played by a sweeping player (a dive, then
// right and left in turns of 90 frames) down to the floor and its result;
// ms_per_minute scales the time to a minute (3,600 frames) of play.
//
//   ./bench_replay_check
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "display/display_state.h"
#include "game/game_frame.h"
#include "game/heron_wren.h"
#include "platform/graphics.h"
#include "replays/replay_playback.h"
#include "shell/plugged_game.h"

namespace {

Replay SweepingGame(int path) {
    Replay replay;
    replay.conditions = {{"path", std::to_string(path)}, {"virtualWidth", "1280"}, {"virtualHeight", "960"}};
    for (int frame = 1; frame <= 3600; ++frame) {
        GameInput input;
        input.dive = frame >= 10 && frame < 20;
        input.right = frame >= 20 && (frame / 90) % 2 == 0;
        input.left = frame >= 20 && (frame / 90) % 2 == 1;
        replay.frames.push_back(InputWord(input));
    }
    return replay;
}

void CheckReplay(benchmark::State& state) {
    static const bool ready = [] {
        std::filesystem::current_path(std::string(HERON_DATA_DIR) + "/290");  // gfx.png
        platform::LoadShapesWithoutDisplay(true);
        PlugInGame(HeronWrenGame());
        return true;
    }();
    (void)ready;
    const Replay replay = SweepingGame(int(state.range(0)));
    ReplayOutcome outcome;
    double msPerMinute = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!PlayRecording(replay, ReplayMode::Check, outcome) || !outcome.playable) {
            state.SkipWithError("the recording could not be played (gfx.png missing?)");
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        msPerMinute += ms * 3600.0 / double(outcome.frames);
    }
    state.counters["frames"] = double(outcome.frames);
    state.counters["score"] = double(outcome.score);
    state.counters["ms_per_minute"] = benchmark::Counter(msPerMinute, benchmark::Counter::kAvgIterations);
}
BENCHMARK(CheckReplay)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
