// Opening a font at one size: every Latin-1 glyph rasterised and packed into
// its atlas, as the game does for each of its faces and sizes at start-up
// and whenever the window size changes the font sizes.
//   SDL_VIDEODRIVER=offscreen ./bench_font_load
#include <benchmark/benchmark.h>

#include "platform/graphics.h"
#include "platform/testing/harness.h"

namespace {

using namespace platform;

void FontLoad(benchmark::State& state) {
    if (!InitPlatform()) return state.SkipWithError("no video");
    if (!OpenDisplay(640, 480, 0, 60)) return state.SkipWithError("no display");
    const int size = int(state.range(0));
    for (auto _ : state) {
        const Handle font = LoadFont(HERON_DATA_DIR "/Common/SVBasicManual.ttf", size, 4);
        if (!font) return state.SkipWithError("no font");
        FreeFont(font);
    }
    CloseDisplay();
}

BENCHMARK(FontLoad)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
