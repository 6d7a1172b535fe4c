// PNG reading and writing as the game does them (stb_image, and
// stb_image_write compressing through zlib), beside libpng doing the same
// work, as the game did before: the game's sprite sheet decoded, and an
// 800x600 screenshot-like picture encoded at level 9.
//   ./bench_png
#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics_png_io.h"

namespace {

// Both read benchmarks decode this sprite sheet; the path is put together once, when the program
// starts.
const std::string kSheet = std::string(HERON_DATA_DIR) + "/290/gfx.png";

// The ground's top edge steps in columns 40 pixels wide: x=85 gives 85/40%3 = 2, so ground starts
// below y=436; x=0 starts below 420.
platform::gfx::RgbaPixels Screenshot() {
    platform::gfx::RgbaPixels pixels;
    pixels.width = 800;
    pixels.height = 600;
    pixels.bytes.resize(size_t(800) * 600 * 4);
    // Flat areas with edges and a gradient sky, as a game frame has.
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            uint8_t* p = &pixels.bytes[(size_t(y) * 800 + size_t(x)) * 4];
            const bool ground = y > 420 + (x / 40 % 3) * 8;
            // Sky red climbs from 90 at the top to 90+599/6 = 189 at the bottom, so the cast to
            // uint8_t never wraps.
            p[0] = ground ? 60 : uint8_t(90 + y / 6);
            // (x*7+y*3)%5 adds 0 to 4 to the ground's green, varying pixel to pixel.
            p[1] = ground ? uint8_t(110 + (x * 7 + y * 3) % 5) : uint8_t(140 + y / 8);
            p[2] = ground ? 40 : 220;
            p[3] = 255;
        }
    }
    return pixels;
}

// Each iteration hands ReadPng the path and reuses the same output buffer; the first failed read
// ends the benchmark.
void ReadWithStb(benchmark::State& state) {
    platform::gfx::RgbaPixels out;
    for (auto _ : state) {
        if (!platform::gfx::ReadPng(kSheet, out)) return state.SkipWithError("no sprite sheet");
        benchmark::DoNotOptimize(out.bytes.data());
    }
}
BENCHMARK(ReadWithStb)->Unit(benchmark::kMillisecond);

void ReadWithLibpng(benchmark::State& state) {
    // The file is read into memory once, before timing, so only decoding is measured here; a
    // missing file leaves this empty and begin_read fails.
    std::ifstream in(kSheet, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return state.SkipWithError("no sheet");
        // The format is set after begin_read, so PNG_IMAGE_SIZE gives width*height*4 bytes.
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        // A stride of 0 lets libpng derive the row length from the width and format.
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(ReadWithLibpng)->Unit(benchmark::kMillisecond);

void WriteWithStb(benchmark::State& state) {
    const platform::gfx::RgbaPixels pixels = Screenshot();
    for (auto _ : state) {
        if (!platform::gfx::WritePng("/tmp/heron_bench_stb.png", pixels, 9)) return state.SkipWithError("write failed");
    }
    // Opening at the end makes tellg the file's size, which the bytes counter reports.
    std::ifstream written("/tmp/heron_bench_stb.png", std::ios::binary | std::ios::ate);
    state.counters["bytes"] = double(written.tellg());
}
BENCHMARK(WriteWithStb)->Unit(benchmark::kMillisecond);

// SilentError jumps back to the setjmp in WriteLibpng, and warnings are dropped, so libpng prints
// nothing.
void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

// libpng's full API at level 9, as the game wrote screenshots before.
bool WriteLibpng(const char* path, const platform::gfx::RgbaPixels& pixels) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero only when SilentError jumps here; the structs are freed and the file
    // closed before reporting failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    // 8 bits per channel with alpha matches Screenshot's 4 bytes per pixel.
    png_set_IHDR(png, info, png_uint_32(pixels.width), png_uint_32(pixels.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height; ++y) {
        png_write_row(png, pixels.bytes.data() + size_t(y) * size_t(pixels.width) * 4);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

// Same picture and level as WriteWithStb, so the two bytes counters compare directly.
void WriteWithLibpng(benchmark::State& state) {
    const platform::gfx::RgbaPixels pixels = Screenshot();
    for (auto _ : state) {
        if (!WriteLibpng("/tmp/heron_bench_libpng.png", pixels)) return state.SkipWithError("write failed");
    }
    std::ifstream written("/tmp/heron_bench_libpng.png", std::ios::binary | std::ios::ate);
    state.counters["bytes"] = double(written.tellg());
}
BENCHMARK(WriteWithLibpng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
