// A sound file as it may lie in the data folder: loaded through the audio
// layer, then cued on a channel at a volume, pan and rate taken from the input
// and mixed as the device would play it.
#include <vector>

#include "platform/audio.h"
#include "platform/testing/harness.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartHeadless();
    static const bool audioStarted = platform::AudioUseDriver("dummy");
    (void)audioStarted;
    fuzzing::Decisions take(data, size);
    const float volume = take.Between(0, 10) / 10.0f;
    const float pan = take.Between(-10, 10) / 10.0f;
    const float rate = take.Between(1, 80) / 10.0f;
    const int blocks = take.Between(1, 4);
    const auto path = fuzzing::GameFolder() / "fuzz.wav";
    fuzzing::WriteBytes(path, take.Rest());

    const platform::Handle sound = platform::AudioLoadWav(path.string(), 0);
    if (sound == 0) return 0;
    const platform::Handle channel = platform::AudioCue(sound);
    platform::AudioSetVolume(channel, volume);
    platform::AudioSetPan(channel, pan);
    platform::AudioSetRate(channel, rate);
    platform::AudioResume(channel);
    std::vector<float> out(2 * 1024);
    for (int i = 0; i < blocks; ++i) platform::harness::MixAudio(out.data(), 1024);
    platform::AudioStop(channel);
    platform::AudioFreeChannel(channel);
    platform::AudioFreeSound(sound);
    return 0;
}
