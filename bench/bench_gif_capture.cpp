// What GIFs of the screen cost. KeepFrame: a busy game frame presented plainly
// and presented with a kept copy for the GIF ring (the read-back and the
// shrink to 320x240), median of each, after a pacing sleep as in the frame
// routine; it keeps one frame in three, so per_frame_ms is a third of the
// difference. GameGif: 8 seconds of a game on
// each path played by script (the dive, then steering left and right), every
// third frame streamed to a GIF file as F9 saves them: frames, bytes and the
// time the writer took (quantising and compressing). The files stay in the
// current folder as bench_gif_path<N>.gif to be looked at.
//
//   software only: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench_gif_capture
//   both:          xvfb-run -a -s "-screen 0 1024x768x24" ./bench_gif_capture
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "display/gif_capture.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "platform/graphics.h"

#include "game_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool OpenBackend(benchmark::State& bench, int backend) {
    if (!bench_screen::OpenScreen(backend)) {
        bench.SkipWithError("no display or no gfx.png");
        return false;
    }
    if (platform::ActiveRendererName() != (backend == 2 ? "software" : "opengl")) {
        bench.SkipWithError("that back-end is not available here");
        return false;
    }
    return true;
}

// Argument: the program's back-end number (0 OpenGL, 2 software).
void KeepFrame(benchmark::State& bench) {
    if (!OpenBackend(bench, int(bench.range(0)))) return;
    // Frames a pixel apart, so that every one is drawn; kept and plain ones
    // take turns, each on both pictures.
    GameState starts[2] = {bench_screen::BusyFrame(4000), bench_screen::BusyFrame(4000)};
    starts[1].bird.x += 1;
    std::vector<double> plainMs, keptMs;
    std::vector<uint32_t> kept;
    int width = 0, height = 0;
    long long turn = 0;
    for (auto _ : bench) {
        GameState state = starts[turn % 2];
        const bool keep = turn / 2 % 2 == 1;
        ++turn;
        RunGameFrame(state, GameInput{});
        // As in the frame routine: the renderer works on the frame during the
        // pacing sleep, and the present comes after it.
        platform::SubmitDraws();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const Clock::time_point begin = Clock::now();
        if (keep) platform::KeepNextPresent(640, 320 * 240);
        platform::Present(false);
        if (keep && !platform::TakeKeptPresent(kept, width, height)) return bench.SkipWithError("nothing kept");
        (keep ? keptMs : plainMs).push_back(MsSince(begin));
    }
    bench.counters["present_ms"] = Median(plainMs);
    bench.counters["kept_present_ms"] = Median(keptMs);
    bench.counters["per_frame_ms"] = (Median(keptMs) - Median(plainMs)) / 3;
    bench.counters["kept_width"] = width;
    bench.counters["kept_height"] = height;
    bench.SetLabel(platform::ActiveRendererName());
}

// Argument: the path. Software back-end.
void GameGif(benchmark::State& bench) {
    if (!OpenBackend(bench, 2)) return;
    const int path = int(bench.range(0));
    const std::string file = "bench_gif_path" + std::to_string(path) + ".gif";
    constexpr int kReadyFrames = 40, kGifFrames = 8 * 60;
    double writerMs = 0;
    for (auto _ : bench) {
        GameState state;
        SetUpGame(state, path);
        writerMs = 0;
        std::string error;
        for (int frame = 0; frame < kReadyFrames + kGifFrames; ++frame) {
            GameInput input;
            input.dive = frame == kReadyFrames - 10;
            input.left = frame > kReadyFrames && frame / 50 % 2 == 0;
            input.right = frame > kReadyFrames && frame / 50 % 2 == 1;
            RunGameFrame(state, input);
            if (frame == kReadyFrames && !StartGifFile(file, error)) return bench.SkipWithError(error.c_str());
            const Clock::time_point begin = Clock::now();
            if (frame >= kReadyFrames) CaptureGifFrame();
            writerMs += MsSince(begin);
            platform::Present(false);
        }
        const Clock::time_point begin = Clock::now();
        if (!FinishGifFile(error)) return bench.SkipWithError(error.c_str());
        writerMs += MsSince(begin);
    }
    bench.counters["frames"] = kGifFrames / 3;
    bench.counters["bytes"] = double(std::filesystem::file_size(file));
    bench.counters["writer_ms"] = writerMs;
    bench.counters["writer_ms_per_frame"] = writerMs / (kGifFrames / 3);
}

BENCHMARK(KeepFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameGif)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
