// Sprites per 60 Hz frame, drawn as the engine test draws them: a 32x32
// sprite at random rotation, scale 2, alpha 0, at random places of a
// 1280x960 virtual screen shown in an 800x600 window. Each back-end runs our
// batched layer and a plain SDL loop (SDL_RenderCopyEx per sprite, logical
// size scaling) in the same run; compare their sprites_per_frame counters.
//
// On OpenGL both wait, after showing a frame, until the frame before it is
// drawn, as a window's buffer swap makes them wait. Without that, SDL's
// offscreen driver lets a plain loop hand Mesa frame after frame that are
// drawn much later or never, and it would be timing how fast commands queue.
//
//   software: SDL_VIDEODRIVER=offscreen ./bench_sprites
//   opengl:   xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_sprites
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "process_cpu.h"

namespace {

constexpr int kSpritesPerFrame = 2000;
constexpr double kFrameMs = 1000.0 / 60.0;

struct Sprite {
    float x, y, angle;
};

std::vector<Sprite> Sprites() {
    std::mt19937 random(290);
    std::vector<Sprite> sprites(kSpritesPerFrame);
    for (Sprite& s : sprites) {
        s.angle = float(std::uniform_int_distribution<int>(1, 360)(random));
        s.y = float(std::uniform_int_distribution<int>(1, 960)(random));
        s.x = float(std::uniform_int_distribution<int>(1, 1280)(random));
    }
    return sprites;
}

uint32_t SpritePixel(int x, int y) {
    int dx = x - 16, dy = y - 16;
    return dx * dx + dy * dy < 225 ? 0xFFFFC040u : 0xFF000000u;  // a disc on black
}

const char* const kBackends[] = {"opengl", "opengles2", "software"};

// The frame-bounding wait for a plain OpenGL loop: a fence after each frame,
// and a wait for the previous frame's fence.
class FrameFence {
public:
    FrameFence() {
        if (!SDL_GL_GetCurrentContext() || !SDL_GL_ExtensionSupported("GL_ARB_sync")) return;
        fenceSync_ = reinterpret_cast<void* (*)(unsigned, unsigned)>(SDL_GL_GetProcAddress("glFenceSync"));
        clientWaitSync_ = reinterpret_cast<unsigned (*)(void*, unsigned, uint64_t)>(SDL_GL_GetProcAddress("glClientWaitSync"));
        deleteSync_ = reinterpret_cast<void (*)(void*)>(SDL_GL_GetProcAddress("glDeleteSync"));
    }
    // Before the renderer goes, while its context is still there.
    void Drop() {
        if (last_ && deleteSync_) deleteSync_(last_);
        last_ = nullptr;
    }
    void AfterPresent() {
        if (!fenceSync_ || !clientWaitSync_ || !deleteSync_) return;
        void* previous = last_;
        last_ = fenceSync_(0x9117 /* GL_SYNC_GPU_COMMANDS_COMPLETE */, 0);
        if (!previous) return;
        clientWaitSync_(previous, 1 /* GL_SYNC_FLUSH_COMMANDS_BIT */, 1000000000ull);
        deleteSync_(previous);
    }

private:
    void* (*fenceSync_)(unsigned, unsigned) = nullptr;
    unsigned (*clientWaitSync_)(void*, unsigned, uint64_t) = nullptr;
    void (*deleteSync_)(void*) = nullptr;
    void* last_ = nullptr;
};

void Report(benchmark::State& state, double seconds, double cpuMs, long long frames, const std::string& renderer) {
    if (frames == 0) return;
    double msPerFrame = seconds * 1000.0 / double(frames);
    state.counters["process_cpu_ms"] = cpuMs / double(frames);
    state.counters["sprites_per_frame"] = kSpritesPerFrame * kFrameMs / msPerFrame;
    state.counters["ms_per_frame"] = msPerFrame;
    state.SetLabel(renderer);
}

void OurLayer(benchmark::State& state) {
    using namespace platform;
    if (!InitPlatform()) return state.SkipWithError("no video");
    SelectBackend(int(state.range(0)));
    if (!OpenDisplay(800, 600, 0, 60)) return state.SkipWithError("no display");
    SetVirtualResolution(1280, 960);
    SetAutoMidHandle(true);
    Handle pixmap = GrabPixmap(0, 0, 32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) WritePixel(pixmap, x, y, SpritePixel(x, y));
    }
    SavePixmapPng(pixmap, "/tmp/heron_bench_sprite.png", 1);
    FreePixmap(pixmap);
    Handle sprite = LoadImage("/tmp/heron_bench_sprite.png", kImageMasked);
    if (!sprite) return state.SkipWithError("no sprite");
    const std::vector<Sprite> sprites = Sprites();
    long long frames = 0;
    const double cpuStart = bench_cpu::ProcessCpuMs();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ClearBackBuffer();
        SetScale(2, 2);
        SetColour(0, 0, 0);
        SetAlpha(0);
        // Every frame turns the sprites one degree further, so no frame is
        // the same as the one before it (that one need not be drawn at all).
        for (const Sprite& s : sprites) {
            SetRotation(s.angle + float(frames));
            DrawImage(sprite, s.x, s.y, 0);
        }
        Present(false);
        ++frames;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(state, seconds, bench_cpu::ProcessCpuMs() - cpuStart, frames, ActiveRendererName());
    CloseDisplay();
}

void PlainSdl(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no video");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // as fair as SDL gets
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Renderer* renderer = nullptr;
    for (int i = 0; i < SDL_GetNumRenderDrivers() && !renderer; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, kBackends[state.range(0)]) == 0) {
            renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_TARGETTEXTURE);
        }
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return state.SkipWithError("no renderer");
    SDL_RenderSetLogicalSize(renderer, 1280, 960);
    std::vector<uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint32_t p = SpritePixel(x, y);
            pixels[size_t(y * 32 + x)] = (p & 0xFFFFFFu) ? p : 0;  // masked black
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 32 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 0, 0, 0);
    SDL_SetTextureAlphaMod(texture, 0);
    const std::vector<Sprite> sprites = Sprites();
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    SDL_RenderFlush(renderer);  // its OpenGL context is current from here on
    FrameFence fence;
    long long frames = 0;
    const double cpuStart = bench_cpu::ProcessCpuMs();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Sprite& s : sprites) {
            SDL_FRect dst{s.x - 32, s.y - 32, 64, 64};
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, s.angle + double(frames), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        fence.AfterPresent();
        SDL_PumpEvents();
        ++frames;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(state, seconds, bench_cpu::ProcessCpuMs() - cpuStart, frames, info.name);
    fence.Drop();
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

// Argument: the program's back-end number, 0 opengl, 2 software.
BENCHMARK(OurLayer)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(PlainSdl)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
