// One game frame with everything on screen, on the software back-end, without
// the frame routine's pacing: the world at several depths, all 251 particles
// alive and the bird among all 65 notes and bouncers, so every one of them
// gets its pixel test. The counters give the median frame time and its share
// of the 16.7 ms a frame may take at 60 frames per second. GameFrameWithPanel
// draws the settings panel, fully in, over the same frame: the difference is
// what the panel costs a frame.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench_game_frame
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
constexpr int kSoftwareBackend = 2;

bool OpenScreen() {
    if (!platform::InitPlatform()) return false;
    if (platform::DisplayIsOpen()) return true;
    platform::SelectBackend(kSoftwareBackend);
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
    StartGame(state, 0);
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

void MeasureFrames(benchmark::State& bench, bool withPanel) {
    if (!OpenScreen()) return bench.SkipWithError("no software display or no gfx.png, icons.png or font");
    const GameState start = BusyFrame(float(bench.range(0)));
    GameState state;
    std::vector<double> frameMs;
    settingsOpen = withPanel ? 1 : 0;
    panelSlide = withPanel ? 20 : -300;
    for (auto _ : bench) {
        state = start;  // the same busy frame every time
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

BENCHMARK(GameFrame)->Arg(0)->Arg(4000)->Arg(8000)->Arg(15000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameFrameWithPanel)->Arg(0)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
