// A recorded game drawn into a GIF as `--replay FILE --gif OUT` does: the
// 72-second game of path one kept in fuzz/corpus/replay_file (1,448 frames
// of 320x240). Reports the file's bytes, the processor time of the whole
// render (drawing the game included) against the game's playing time, and
// the mean colour error of what a viewer shows against the true frames: the
// mean difference of a colour channel (0-255) over every pixel of every
// frame. The GIF stays in the current folder as bench_replay_gif.gif, and
// bench_replay_gif_frame.png shows one frame: the true one on the left, the
// GIF's on the right, and between them the same frame of the GIF named by
// BEFORE_GIF in the environment, when given (an older writer's file).
//
// HourOfFrames: memory of the writer alone over an hour of frames (72,000
// scrolling pictures of 320x240): resident memory after the first minute and
// after the hour; they should be the same.
//
// The writer before ours (giflib and libimagequant, a palette of 128 colours
// per frame, lightly dithered, every frame drawn with OpenGL) gave on the
// same replay, same machine: 37.8 MB (37,812,474 bytes), mean colour error
// 1.13, processor time 42.2 s (58% of the playing time), 186 MB resident at
// the end; the program alone (/usr/bin/time -v OneHeronWren --replay ...
// --gif ...): 44.9 s of processor time, 212 MB at most resident.
//
// Ours with a palette for each frame: 36.9 MB, mean colour error 1.11, 25.2 s.
// With the clip's palette made anew only for a new place, a full LZW table
// kept while it serves, and whole-number shrinking: 37.1 MB (37,077,096
// bytes), error 1.06, 16.1 s (0.22 of the playing time), on a busy machine
// where the palette for each frame took 28.2 s. The game's pictures have
// changed since: the same writer now gives 36.5 MB (36,458,330 bytes), error
// 1.19, 15.4 to 17.6 s over two runs.
//
// With the compressor free to take an entry within about 6 steps of each
// channel (squared distance 108), or to leave what the viewer shows, where
// that continues its string, and a full palette made anew once a frame's
// pixels are served less than finely (squared distance 12): 31.6 MB
// (31,622,181 bytes), error 1.04, 15.9, 16.9 and 18.4 s (0.22, 0.23 and
// 0.25) over three runs on a machine busy with other builds, where the
// writer before gave 15.4 and 17.6 s; the writer alone, fed the saved true
// frames, takes 5.3 s against that writer's 3.3 s. No pixel strays further
// from its true colour than that bound or its nearest entry.
// Where the bytes go: the rock walls on both sides scroll past in detail and
// change whole every frame, and the sea's waves change along every edge; of
// the 76,800 pixels about 20,000 move by more than 12 steps a frame. More
// latitude buys little (the writer alone, fed the same true frames): 300
// gives 29.6 MB at error 1.30, 600 gives 27.7 MB at 1.65; ImageMagick's 10.5 MB (one palette for the clip, measured on the
// game's older pictures) is not within reach at an error of 1.13.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench_replay_gif
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/gif_capture.h"
#include "game/heron_wren.h"
#include "platform/gif_writer.h"
#include "platform/graphics_png_io.h"
#include "program/replay_commands.h"
#include "shell/plugged_game.h"
#include "support/gif_reader.h"

#include "process_cpu.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPlayingSeconds = 1448 * 0.05;

// The true frames go to a file as they are drawn and are read back beside the GIF's.
std::FILE*& TruthFile() {
    static std::FILE* file = nullptr;
    return file;
}

void KeepTruth(const uint32_t* argb, int width, int height) {
    std::fwrite(argb, sizeof(uint32_t), size_t(width) * size_t(height), TruthFile());
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0 / 1.0e6;
}

// Mean channel difference of the shown GIF against the truth, frame for frame:
// every true frame lasted 5 centiseconds.
bool MeanError(const std::string& gif, const std::string& truth, double& meanError, std::string& error) {
    std::ifstream in(truth, std::ios::binary);
    double total = 0;
    long long values = 0, shownCs = 0, truthFrames = 0;
    std::vector<uint32_t> frame;
    testing_support::GifHeader header;
    const bool read = testing_support::PlayGifFile(
        gif, header,
        [&](const testing_support::ShownFrame& f) {
            frame.resize(f.canvas->size());
            shownCs += f.delay;
            while (truthFrames * 5 < shownCs &&
                   in.read(reinterpret_cast<char*>(frame.data()), std::streamsize(frame.size() * 4))) {
                ++truthFrames;
                for (size_t i = 0; i < frame.size(); ++i) {
                    const uint32_t a = frame[i], b = (*f.canvas)[i];
                    for (int shift : {0, 8, 16}) total += std::abs(int(a >> shift & 255) - int(b >> shift & 255));
                }
                values += (long long)frame.size() * 3;
            }
        },
        error);
    meanError = values ? total / double(values) : 0;
    return read;
}

// The frame a viewer sees at true frame `index`, from a GIF of the replay.
std::vector<uint32_t> ShownAt(const std::string& gif, long long index) {
    std::vector<uint32_t> shown;
    long long shownCs = 0;
    testing_support::GifHeader header;
    std::string error;
    testing_support::PlayGifFile(
        gif, header,
        [&](const testing_support::ShownFrame& f) {
            if (shownCs <= index * 5 && index * 5 < shownCs + f.delay) shown = *f.canvas;
            shownCs += f.delay;
        },
        error);
    return shown;
}

// The pictures side by side, as a PNG in the current folder.
void WriteSideBySide(const std::vector<std::vector<uint32_t>>& pictures, int width, int height) {
    platform::gfx::RgbaPixels png;
    png.width = width * int(pictures.size());
    png.height = height;
    png.bytes.resize(size_t(png.width) * size_t(height) * 4);
    for (size_t p = 0; p < pictures.size(); ++p) {
        for (int y = 0; y < height && pictures[p].size() == size_t(width) * size_t(height); ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t c = pictures[p][size_t(y) * size_t(width) + size_t(x)];
                uint8_t* out = &png.bytes[(size_t(y) * size_t(png.width) + p * size_t(width) + size_t(x)) * 4];
                out[0] = uint8_t(c >> 16);
                out[1] = uint8_t(c >> 8);
                out[2] = uint8_t(c);
                out[3] = 255;
            }
        }
    }
    platform::gfx::WritePng("bench_replay_gif_frame.png", png, 6);
}

constexpr long long kPictureFrame = 700;

void ReplayToGif(benchmark::State& state) {
    PlugInIdentity(HeronWrenIdentity());
    PlugInGame(HeronWrenGame());
    const std::string replay = std::string(HERON_SOURCE_DIR) + "/fuzz/corpus/replay_file/game-path1-614.rpl";
    const std::string gif = fs::absolute("bench_replay_gif.gif").string();
    const std::string truth = (fs::temp_directory_path() / "bench_replay_gif_truth.raw").string();
    double cpuMs = 0;
    for (auto _ : state) {
        TruthFile() = std::fopen(truth.c_str(), "wb");
        if (!TruthFile()) return state.SkipWithError("cannot write the true frames to the temporary folder");
        WatchGifFileFrames(KeepTruth);
        const double begin = bench_cpu::ProcessCpuMs();
        const int code = RenderReplayCommand(GifRequest{replay, gif}, std::string(HERON_DATA_DIR) + "/..");
        cpuMs = bench_cpu::ProcessCpuMs() - begin;
        WatchGifFileFrames(nullptr);
        std::fclose(TruthFile());
        if (code != 0) return state.SkipWithError("the replay was not drawn");
    }
    double meanError = 0;
    std::string error;
    const bool read = MeanError(gif, truth, meanError, error);
    std::vector<std::vector<uint32_t>> pictures(1, std::vector<uint32_t>(320 * 240));
    std::ifstream(truth, std::ios::binary)
        .seekg(kPictureFrame * 320 * 240 * 4)
        .read(reinterpret_cast<char*>(pictures[0].data()), 320 * 240 * 4);
    if (const char* before = std::getenv("BEFORE_GIF")) pictures.push_back(ShownAt(before, kPictureFrame));
    pictures.push_back(ShownAt(gif, kPictureFrame));
    WriteSideBySide(pictures, 320, 240);
    fs::remove(truth);
    if (!read) return state.SkipWithError(("the GIF cannot be read: " + error).c_str());
    state.counters["bytes"] = double(fs::file_size(gif));
    state.counters["mean_error"] = meanError;
    state.counters["cpu_s"] = cpuMs / 1000;
    state.counters["cpu_of_playing_time"] = cpuMs / 1000 / kPlayingSeconds;
    state.counters["resident_mb"] = ResidentMb();
}
BENCHMARK(ReplayToGif)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A picture of stripes and a moving square that scroll a line a frame.
void ScrollingPicture(std::vector<uint32_t>& argb, int width, int height, int frame) {
    for (int y = 0; y < height; ++y) {
        const uint32_t band = uint32_t((y + frame) / 7 % 40);
        for (int x = 0; x < width; ++x) {
            const bool square = (x - frame % width + width) % width < 24 && y > 100 && y < 124;
            argb[size_t(y) * size_t(width) + size_t(x)] =
                square ? 0xFFF0C020u : 0xFF000000u | band * 5 << 16 | uint32_t(x / 2) << 8 | (band * 3 + 40);
        }
    }
}

void HourOfFrames(benchmark::State& state) {
    constexpr int kWidth = 320, kHeight = 240, kFramesAMinute = 20 * 60;
    std::vector<uint32_t> picture(size_t(kWidth) * kHeight);
    double afterMinute = 0, afterHour = 0;
    for (auto _ : state) {
        platform::GifWriter writer;
        std::string error;
        if (!writer.Open((fs::temp_directory_path() / "bench_hour.gif").string(), error))
            return state.SkipWithError(error.c_str());
        for (int frame = 0; frame < kFramesAMinute * 60; ++frame) {
            ScrollingPicture(picture, kWidth, kHeight, frame);
            if (!writer.AddFrame(picture.data(), kWidth, kHeight, 5, error)) return state.SkipWithError(error.c_str());
            if (frame == kFramesAMinute) afterMinute = ResidentMb();
        }
        afterHour = ResidentMb();
        writer.Abandon();
    }
    state.counters["resident_mb_after_minute"] = afterMinute;
    state.counters["resident_mb_after_hour"] = afterHour;
}
BENCHMARK(HourOfFrames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
