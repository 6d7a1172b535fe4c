// How long the audio thread spends mixing one device block with many voices.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/testing/harness.h"

namespace {

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A long 16-bit mono tone at 44.1 kHz, so every voice resamples.
platform::Handle LoadTone() {
    const int frames = 44100 * 30;
    std::string wav = "RIFF";
    PutLe(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    for (uint32_t field : {16u, 1u | (1u << 16), 44100u, 88200u, 2u | (16u << 16)}) PutLe(wav, field, 4);
    wav += "data";
    PutLe(wav, frames * 2, 4);
    for (int i = 0; i < frames; ++i) PutLe(wav, static_cast<uint16_t>((i % 100) * 300 - 15000), 2);
    const std::string path = "bench_mixer_tone.wav";
    std::ofstream(path, std::ios::binary) << wav;
    const platform::Handle sound = platform::AudioLoadWav(path, 0);
    std::remove(path.c_str());
    return sound;
}

void MixBlock(benchmark::State& state) {
    platform::harness::MixAudioByHand(true);  // only this loop mixes
    platform::AudioUseDriver("dummy");
    const platform::Handle sound = LoadTone();
    std::vector<platform::Handle> channels;
    for (int v = 0; v < state.range(0); ++v) {
        const platform::Handle channel = platform::AudioCue(sound);
        platform::AudioSetRate(channel, 0.7f + 0.01f * static_cast<float>(v));
        platform::AudioSetPan(channel, -1.0f + 0.03f * static_cast<float>(v));
        platform::AudioResume(channel);
        channels.push_back(channel);
    }
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        platform::harness::MixAudio(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    for (platform::Handle channel : channels) platform::AudioFreeChannel(channel);
    platform::AudioFreeSound(sound);
}
// 800 blocks fit inside the tone at the fastest voice, so every block mixes all voices.
BENCHMARK(MixBlock)->Arg(1)->Arg(16)->Arg(64)->Iterations(800)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
