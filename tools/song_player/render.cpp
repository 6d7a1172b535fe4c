// The offline render: the sequencer runs on a 60 frames per second clock of
// its own, and every frame's share of sound is mixed straight into the file.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "wav_writer.h"
#include "audio/music.h"
#include "platform/atomic_file.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "player.h"

namespace song_player {
namespace {

constexpr int kFramesPerSecond = 60;

}  // namespace

int Render(const Options& options, int32_t seed) {
    // Saved as every file of ours is: a render cut short leaves the file
    // that was there before, or none, never half a song.
    platform::AtomicFile out;
    if (!out.Open(options.output)) {
        std::fprintf(stderr, "song_player: cannot write %s: %s\n", options.output.c_str(), std::strerror(out.Error()));
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    // The music's clock moves one frame at a time, as fast as the mixing goes.
    platform::UseSteppedClock(0);
    StartPreparedSong(options, seed);

    const long long rate = platform::AudioMixRate();
    const long long totalFrames = std::llround(options.seconds * static_cast<double>(rate));
    const std::vector<char> header = gen::WavHeader16(2, static_cast<int>(rate), static_cast<uint32_t>(totalFrames * 4));
    out.Write(header.data(), header.size());

    std::vector<float> mixed;
    std::vector<unsigned char> pcm;
    uint32_t clockMs = 0;
    for (long long frame = 0; frame * rate / kFramesPerSecond < totalFrames; ++frame) {
        const auto frameMs = static_cast<uint32_t>(frame * 1000 / kFramesPerSecond);
        platform::StepClock(frameMs - clockMs);
        clockMs = frameMs;
        MusicFrame();
        const long long first = frame * rate / kFramesPerSecond;
        const long long end = std::min(totalFrames, (frame + 1) * rate / kFramesPerSecond);
        const int count = static_cast<int>(end - first);
        mixed.resize(2 * static_cast<size_t>(count));
        platform::AudioMixOffline(mixed.data(), count);
        pcm.resize(2 * mixed.size());
        for (size_t i = 0; i < mixed.size(); ++i) {
            const auto sample = static_cast<uint16_t>(gen::ToPcm16(mixed[i]));  // little-endian in the file
            pcm[2 * i] = static_cast<unsigned char>(sample & 0xFF);
            pcm[2 * i + 1] = static_cast<unsigned char>(sample >> 8);
        }
        out.Write(pcm.data(), pcm.size());
    }
    StopMusic();
    if (!out.Commit()) {
        std::fprintf(stderr, "song_player: cannot write %s: %s\n", options.output.c_str(), std::strerror(out.Error()));
        return 1;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("rendered %.1f s of music in %.2f s (%.0fx real time): %s\n", options.seconds, took,
                options.seconds / std::max(took, 1e-6), options.output.c_str());
    return 0;
}

}  // namespace song_player
