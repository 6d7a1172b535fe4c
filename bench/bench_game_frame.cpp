// One game frame with everything on screen, on the software and the OpenGL
// back-ends (OpenGL without a graphics card draws on the processor too), without
// the frame routine's pacing: the world at several depths, all 251 particles
// alive and the bird among all 65 notes and bouncers, so every one of them
// gets its pixel test. The counters give the median frame time and its share
// of the 16.7 ms a frame may take at 60 frames per second. GameFrameWithPanel
// draws the settings panel, fully in, over the same frame: the difference is
// what the panel costs a frame.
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

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// The back-end the display was last opened with (the program's numbers).
int openBackend = -1;

bool OpenScreen(int backend) {
    if (!platform::InitPlatform()) return false;
    if (platform::DisplayIsOpen() && openBackend == backend) return true;
    platform::SelectBackend(backend);
    openBackend = backend;
    if (!platform::OpenDisplay(800, 600, 0, 60)) return false;
    platform::SetVirtualResolution(1280, 960);
    platform::SetAutoMidHandle(true);
    virtualWidth = 1280;
    virtualHeight = 960;
    spriteBudget.fill(50000);
    InitPalette();
    FadePalette(1024);
    FillPhraseTable();
    const std::string files = platform::ExecutableDir() + "/../Files/";
    gameSprites = platform::LoadImageStrip(files + "290/gfx.png", 64, 64, 0, 64, platform::kImageMasked);
    iconsCrisp = platform::LoadImageStrip(files + "Common/icons.png", 16, 16, 0, 64, platform::kImageMasked);
    iconsSmooth = platform::LoadImageStrip(files + "Common/icons.png", 16, 16, 0, 64,
                                           platform::kImageMasked | platform::kImageFiltered);
    namedFonts[2] = platform::LoadFont(files + "Common/SVBasicManual.ttf", 22, 4);
    return gameSprites != 0 && iconsCrisp != 0 && namedFonts[2] != 0;
}

// Path 0's world seen from depth; the notes and bouncers ring the bird and particles fill every slot.
GameState BusyFrame(float depth) {
    GameState state;
    SetUpGame(state, 0);
    state.phase = gamephase::Diving;
    state.scroll = state.cameraTarget = depth;
    state.bird.x = 640;
    state.bird.y = depth + 320;
    state.bird.vy = 6;
    for (int i = 0; i <= kLastTarget; ++i) {
        const double turn = 2 * M_PI * i / (kLastTarget + 1);
        state.objects[i].x = float(state.bird.x + 150 * std::cos(turn));
        state.objects[i].y = float(state.bird.y + 150 * std::sin(turn));
    }
    for (int p = 0; p < kParticleCount; ++p) {
        Particle& particle = state.particles[p];
        particle.kind = p % 2 == 0 ? kind::Note : kind::Bouncer;
        particle.x = float(p * 5 % 1280);
        particle.y = depth + float(p * 37 % 960);
        particle.life = 500;
    }
    return state;
}

// Arguments: the program's back-end number (0 OpenGL, 2 software), the depth.
void MeasureFrames(benchmark::State& bench, bool withPanel) {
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
    std::sort(frameMs.begin(), frameMs.end());
    const double median = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    bench.counters["median_ms"] = median;
    bench.counters["share_of_16.7ms"] = median / kFrameBudgetMs;
    bench.counters["sprites"] = spriteCount[1];
    bench.SetLabel(platform::ActiveRendererName());
}

void GameFrame(benchmark::State& bench) { MeasureFrames(bench, false); }
void GameFrameWithPanel(benchmark::State& bench) { MeasureFrames(bench, true); }

BENCHMARK(GameFrame)
    ->ArgsProduct({{2, 0}, {0, 4000, 8000, 15000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GameFrameWithPanel)->ArgsProduct({{2, 0}, {0, 8000}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
