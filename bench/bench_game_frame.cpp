// One game frame with everything on screen, on the software and the OpenGL
// back-ends (OpenGL without a graphics card draws on the processor too), without
// the frame routine's pacing: the world at several depths, all 251 particles
// alive and the bird among all 65 notes and bouncers, so every one of them
// gets its pixel test. The counters give the median frame time and its share
// of the 16.7 ms a frame may take at 60 frames per second. GameFrameWithPanel
// draws the settings panel, fully in, over the same frame: the difference is
// what the panel costs a frame. GameFrameSdlAlone leaves every pixel to SDL
// (the plain renderer): the software frame as it was before our own filler.
//
//   software only: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench_game_frame
//   both:          xvfb-run -a -s "-screen 0 1024x768x24" ./bench_game_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "display/assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/settings_panel.h"
#include "game/game_frame.h"
#include "game/game_images.h"
#include "game/game_state.h"
#include "game/palette.h"
#include "game/play_game.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/testing/harness.h"

#include "game_screen.h"
#include "process_cpu.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
using bench_screen::BusyFrame;
using bench_screen::OpenScreen;

// Arguments: the program's back-end number (0 OpenGL, 2 software), the depth.
void MeasureFrames(benchmark::State& bench, bool withPanel, bool sdlAlone = false) {
    // The plain renderer is chosen when a display opens.
    static bool plainOpen = false;
    if (sdlAlone != plainOpen) platform::CloseDisplay();
    platform::harness::UsePlainRenderer(sdlAlone);
    plainOpen = sdlAlone;
    if (!OpenScreen(int(bench.range(0)))) return bench.SkipWithError("no display or no gfx.png");
    if (platform::ActiveRendererName() != (bench.range(0) == 2 ? "software" : "opengl")) {
        return bench.SkipWithError("that back-end is not available here");
    }
    // Two busy frames a pixel apart, taken in turn: a frame the same as the one
    // before it would not need drawing at all.
    GameState starts[2] = {BusyFrame(float(bench.range(1))), BusyFrame(float(bench.range(1)))};
    starts[1].bird.x += 1;
    GameState state;
    std::vector<double> frameMs;
    const double cpuStart = bench_cpu::ProcessCpuMs();
    int turn = 0;
    settingsOpen = withPanel ? 1 : 0;
    panelSlide = withPanel ? 20 : -300;
    for (auto _ : bench) {
        state = starts[turn];
        turn = 1 - turn;
        const auto begin = std::chrono::steady_clock::now();
        RunGameFrame(state, GameInput{});
        if (withPanel) SettingsPanelStep();
        platform::Present(false);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    const double cpuMs = frameMs.empty() ? 0 : (bench_cpu::ProcessCpuMs() - cpuStart) / double(frameMs.size());
    std::sort(frameMs.begin(), frameMs.end());
    const double median = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    bench.counters["median_ms"] = median;
    bench.counters["share_of_16.7ms"] = median / kFrameBudgetMs;
    bench.counters["process_cpu_ms"] = cpuMs;
    bench.counters["sprites"] = spriteCount[1];
    bench.SetLabel(platform::ActiveRendererName() + (sdlAlone ? " SDL alone" : ""));
}

void GameFrame(benchmark::State& bench) { MeasureFrames(bench, false); }
void GameFrameWithPanel(benchmark::State& bench) { MeasureFrames(bench, true); }
void GameFrameSdlAlone(benchmark::State& bench) { MeasureFrames(bench, false, true); }

BENCHMARK(GameFrame)
    ->ArgsProduct({{2, 0}, {0, 4000, 8000, 15000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GameFrameWithPanel)->ArgsProduct({{2, 0}, {0, 8000}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameFrameSdlAlone)->ArgsProduct({{2}, {0, 8000}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
