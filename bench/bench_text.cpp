// One pause-menu frame of text: 180 rotated 32-pixel texts of about twenty
// characters, presented. The second argument picks how turned text is drawn:
// 0 as one picture of the whole text, 1 a quad per glyph (the earlier way),
// so both are timed side by side in one run; 2 draws no text at all but a
// plain rectangle the size of each text's line, the cost of filling those
// pixels (a floor no way of drawing the letters goes below).
//   SDL_VIDEODRIVER=offscreen ./bench_text
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_text
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/graphics.h"
#include "platform/testing/harness.h"
#include "process_cpu.h"

namespace {

using namespace platform;

void TextFrame(benchmark::State& state) {
    if (!InitPlatform()) return state.SkipWithError("no video");
    SelectBackend(int(state.range(0)));
    const bool byGlyphs = state.range(1) == 1, boxesOnly = state.range(1) == 2;
    harness::DrawTurnedTextByGlyphs(byGlyphs);
    if (!OpenDisplay(800, 600, 0, 60)) return state.SkipWithError("no display");
    SetVirtualResolution(1280, 960);
    Handle font = LoadFont(HERON_DATA_DIR "/Common/SVBasicManual.ttf", 32, 4);
    if (!font) return state.SkipWithError("no font");
    SetFont(font);
    const std::string title = "One Heron Wren \xE9t\xE9 290";
    std::mt19937 random(37171650);
    std::vector<float> xs, ys;
    for (int k = 0; k < 180; ++k) {
        ys.push_back(float(random() % 960));
        xs.push_back(float(random() % 1280));
    }
    float angle = 0;
    long long frames = 0;
    const double cpuStart = bench_cpu::ProcessCpuMs();
    for (auto _ : state) {
        ++frames;
        ClearBackBuffer();
        angle += 0.1f;
        SetScale(1.5f, 1.5f);
        SetAlpha(0.4f);
        for (int k = 0; k < 180; ++k) {
            SetRotation(angle + 2.0f * float(k));
            SetColour(50 * (k % 5 + 1), 50 * (k % 3 + 1), 50 * (k % 4 + 1));
            const float width = float(TextWidth(title)), height = float(TextHeight(title));
            if (boxesOnly) {
                DrawRect(xs[size_t(k)] - width / 2, ys[size_t(k)] - height / 2, width, height);
            } else {
                DrawText(xs[size_t(k)] - width / 2, ys[size_t(k)] - height / 2, title);
            }
        }
        Present(false);
    }
    if (frames > 0) state.counters["process_cpu_ms"] = (bench_cpu::ProcessCpuMs() - cpuStart) / double(frames);
    state.SetLabel(ActiveRendererName() + (boxesOnly ? " plain boxes" : byGlyphs ? " glyph by glyph" : " whole texts"));
    harness::DrawTurnedTextByGlyphs(false);
    CloseDisplay();
}

BENCHMARK(TextFrame)->ArgsProduct({{0, 2}, {1, 0, 2}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
