// What the music costs: one frame of the sequencer plus mixing that frame's
// sound with all five tracks playing, and how fast a song renders offline.
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/music.h"
#include "platform/audio.h"
#include "platform/testing/harness.h"
#include "platform/system.h"
#include "shell/random.h"
#include "shell/settings.h"

namespace {

constexpr int kFramesPerSecond = 60;

// The shipped song and instruments on the manual clock; nothing else mixes.
void StartShippedSong() {
    platform::harness::MixAudioByHand(true);
    platform::harness::UseManualClock(0);
    platform::ChangeDir(HERON_DATA_DIR "/290");
    ResetMusic();
    SetDefaultSettings();
    LoadInstruments();
    SeedRandom(1);
    StartSong("heron", 1, 250);
}

void MusicFrameWithFiveTracks(benchmark::State& state) {
    StartShippedSong();
    const int mixFrames = platform::AudioMixRate() / kFramesPerSecond;
    std::vector<float> mixed(2 * static_cast<size_t>(mixFrames));
    long long frame = 0;
    for (auto _ : state) {
        for (int t = 0; t < kPlayedTracks; ++t) sequencer.trackMuted[t] = 0;  // every track plays
        ++frame;
        platform::harness::AdvanceClock(static_cast<uint32_t>(frame * 1000 / kFramesPerSecond - (frame - 1) * 1000 / kFramesPerSecond));
        MusicFrame();
        platform::AudioMixOffline(mixed.data(), mixFrames);
        benchmark::DoNotOptimize(mixed.data());
    }
    ResetMusic();
}
BENCHMARK(MusicFrameWithFiveTracks)->Iterations(3600)->Repetitions(5)->ReportAggregatesOnly(true);

// A minute of the song rendered as the song player renders it; the counter
// gives seconds of music per second of work.
void RenderAMinute(benchmark::State& state) {
    const int mixFrames = 48000 / kFramesPerSecond;
    std::vector<float> mixed(2 * static_cast<size_t>(mixFrames));
    for (auto _ : state) {
        StartShippedSong();
        for (long long frame = 1; frame <= 60 * kFramesPerSecond; ++frame) {
            platform::harness::AdvanceClock(static_cast<uint32_t>(frame * 1000 / kFramesPerSecond - (frame - 1) * 1000 / kFramesPerSecond));
            MusicFrame();
            platform::AudioMixOffline(mixed.data(), mixFrames);
            benchmark::DoNotOptimize(mixed.data());
        }
        ResetMusic();
    }
    state.counters["music_seconds_per_second"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RenderAMinute)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
