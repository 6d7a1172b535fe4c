// A song file as it may lie in the music folder: read, then played by the
// sequencer with the shipped instruments for as many frames as the input
// asks, every frame's sound mixed as the device would play it.
#include <vector>

#include "audio/music.h"
#include "audio/song_file.h"
#include "platform/audio.h"
#include "platform/testing/harness.h"
#include "support/fuzz_support.h"

namespace {
constexpr int kMixRateDivisor = 10;
constexpr int kFramesMixedPerStep = 800 / kMixRateDivisor;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartHeadless();
    static const bool instrumentsLoaded = [] {
        platform::AudioUseDriver("dummy");
        // A tenth of the device's rate: each mixed frame steps ten samples
        // into every sound, so a frame's mix still runs through the same span
        // of each playing sound (to its end where the sound ends) with a
        // tenth of the samples.
        platform::harness::SetMixRate(platform::AudioMixRate() / kMixRateDivisor);
        // Every song start loads its two drum kits again from the shipped
        // files; their bytes never change here, so they are decoded once.
        platform::harness::ReuseDecodedSounds(true);
        LoadInstruments();
        return true;
    }();
    (void)instrumentsLoaded;
    fuzzing::Decisions take(data, size);
    const int32_t seed = take.Between(-1, 250);
    const int beatMs = take.Between(1, 100) * 10;
    const int frames = take.Between(1, 250);
    fuzzing::WriteBytes(fuzzing::GameFolder() / "music" / "fuzz.ini", take.Rest());

    if (!ReadSong("fuzz")) fuzzing::Finding("a song file that is there could not be read");
    for (int section = 0; section < kSongSections; ++section) {
        if (songLines.lineCount[section] != static_cast<int>(songLines.lines[section].size()))
            fuzzing::Finding("a line count differs from the lines kept");
        if (songLines.lines[section].size() > static_cast<size_t>(kMaxSongLines))
            fuzzing::Finding("more pattern lines kept than a song may hold");
    }
    StartSong("fuzz", seed, beatMs);
    if (sequencer.musicPlaying != 1) fuzzing::Finding("a song that was read did not start");
    // Frames a step apart, so that the song's bars and sections come round quickly.
    std::vector<float> out(2 * kFramesMixedPerStep);
    for (int frame = 0; frame < frames; ++frame) {
        platform::harness::AdvanceClock(static_cast<uint32_t>(sequencer.stepMs) + 1);
        MusicFrame();
        platform::harness::MixAudio(out.data(), kFramesMixedPerStep);
    }
    StopMusic();
    return 0;
}
