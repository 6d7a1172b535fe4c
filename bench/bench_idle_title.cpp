// The title screen left alone, with the frame routine's real pacing: how much
// processor the whole process (all its threads, the renderer's included)
// spends per second of wall time while 600 frames (10 s) go by. Start-up runs
// for real, engine test included; each back-end is then opened as "Apply"
// opens it. The slow-system mode is switched off for the measured frames, so
// the figure is that of a machine that keeps up.
//
//   software and OpenGL (llvmpipe without a graphics card) need a display:
//   xvfb-run -a -s "-screen 0 1024x768x24" ./bench_idle_title
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "game/heron_wren.h"
#include "platform/graphics.h"
#include "program/startup.h"
#include "program/title_screen.h"
#include "shell/settings.h"

namespace {

constexpr int kFrames = 600;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A copy of the generated data folder, so the run's settings, log and
// scores stay out of the build's own.
std::string PrepareBaseFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "heron_bench_idle_title";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    std::filesystem::copy(HERON_DATA_DIR, base / "Files", std::filesystem::copy_options::recursive);
    for (const char* played : {"Setup.ini", "Debug.txt", "290/nuscores.dat", "290/crash.dat"}) {
        std::filesystem::remove(base / "Files" / played);
    }
    return base.string();
}

bool started = false;

void IdleTitle(benchmark::State& state) {
    const int backend = int(state.range(0));
    if (!started) {
        PlugInIdentity(HeronWrenIdentity());  // the game's folder and names, without its play
        if (!StartUp(PrepareBaseFolder())) return state.SkipWithError("no display");
        started = true;
    }
    Settings[setting::GFXEngine] = backend;
    Settings[setting::ESS] = 0;
    SetupDisplay();  // as "Apply" does: reopens on this back-end, engine test included
    Settings[setting::ESS] = 0;
    spriteBudget[1] = std::max(spriteBudget[1], 1000);
    ResetTitleState();
    for (int f = 0; f < 60; ++f) TitleFrame();  // the slide-in is over
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) TitleFrame();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = ProcessCpuSeconds() - cpu0;
        state.counters["cpu_share"] = cpu / wall;
        state.counters["fps"] = kFrames / wall;
    }
    state.SetLabel(platform::ActiveRendererName());
}

// Argument: the program's back-end number, 0 OpenGL, 2 software.
BENCHMARK(IdleTitle)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
