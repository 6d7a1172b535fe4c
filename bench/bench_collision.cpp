// Pixel-accurate collision tests per second: two 64x64 frames (discs), one
// turned, overlapping in various amounts, plus the common miss that the
// bounding boxes reject.
//   SDL_VIDEODRIVER=offscreen ./bench_collision
#include <benchmark/benchmark.h>

#include "platform/graphics.h"

namespace {

using namespace platform;

Handle DiscImage() {
    static Handle image = [] {
        InitPlatform();
        SelectBackend(2);
        OpenDisplay(800, 600, 0, 60);
        SetAutoMidHandle(true);
        Handle pixmap = GrabPixmap(0, 0, 64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                int dx = x - 32, dy = y - 32;
                WritePixel(pixmap, x, y, dx * dx + dy * dy < 30 * 30 ? 0xFFFFFFFFu : 0xFF000000u);
            }
        }
        SavePixmapPng(pixmap, "/tmp/heron_bench_disc.png", 1);
        FreePixmap(pixmap);
        return LoadImage("/tmp/heron_bench_disc.png", kImageMasked);
    }();
    return image;
}

// range(0): distance between centres in units; scale 2 and 1.5 as the game.
void Collide(benchmark::State& state) {
    Handle disc = DiscImage();
    if (!disc) return state.SkipWithError("no image");
    float distance = float(state.range(0));
    long long hits = 0;
    float angle = 0;
    for (auto _ : state) {
        angle += 7;
        Placement a{500, 500, 0, 0, 2, 2};
        Placement b{500 + distance, 500 + distance * 0.5f, 0, angle, 1.5f, 1.5f};
        hits += ImagesCollide(disc, a, disc, b);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["tests_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit_fraction"] = double(hits) / double(state.iterations());
}

// 0: same place (first sample hits); 90: edges just apart (the worst case,
// a large overlap of boxes with no pixel hit); 200: boxes apart.
BENCHMARK(Collide)->Arg(0)->Arg(60)->Arg(90)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
