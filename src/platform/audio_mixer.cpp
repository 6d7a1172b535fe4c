// The mixing itself: every running channel resampled by linear interpolation,
// scaled by volume and pan, summed and clipped.
#include <algorithm>
#include <cstring>

#include "platform/audio.h"
#include "platform/audio_mixer_state.h"

namespace platform::internal {
namespace {

// Pan law: linear balance. The centre plays both sides at full volume, so a
// stereo sound is heard as recorded; turning towards one side fades the
// other side out linearly.
void PanGains(float volume, float pan, float& left, float& right) {
    left = volume * std::min(1.0f, 1.0f - pan);
    right = volume * std::min(1.0f, 1.0f + pan);
}

// Adds the channel into out; false when its sound has ended.
bool MixChannel(Channel& channel, int mixRate, float* out, int frames) {
    const SoundData& sound = *channel.sound;
    const size_t length = sound.Frames();
    const float* samples = sound.samples.data();
    const double step = static_cast<double>(channel.rate) * sound.rate / mixRate;
    float leftGain, rightGain;
    PanGains(channel.volume, channel.pan, leftGain, rightGain);
    double position = channel.position;
    for (int f = 0; f < frames; ++f) {
        const size_t index = static_cast<size_t>(position);
        if (index >= length) {
            channel.position = position;
            return false;
        }
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const bool last = index + 1 >= length;  // fades towards silence past the end
        const float nextLeft = last ? 0.0f : samples[2 * index + 2];
        const float nextRight = last ? 0.0f : samples[2 * index + 3];
        const float left = samples[2 * index] + (nextLeft - samples[2 * index]) * fraction;
        const float right = samples[2 * index + 1] + (nextRight - samples[2 * index + 1]) * fraction;
        out[2 * f] += left * leftGain;
        out[2 * f + 1] += right * rightGain;
        position += step;
    }
    channel.position = position;
    return static_cast<size_t>(position) < length;
}

}  // namespace

void Mix(float* stereoOut, int frames) {
    if (!stereoOut || frames <= 0) return;
    std::memset(stereoOut, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    MixerState& mixer = Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    for (size_t k = mixer.active.size(); k-- > 0;) {
        Channel& channel = mixer.channels[mixer.active[k]];
        const bool goesOn =
            channel.running && channel.sound && MixChannel(channel, mixer.mixRate, stereoOut, frames);
        if (goesOn) continue;
        channel.running = false;
        channel.listed = false;
        mixer.active[k] = mixer.active.back();
        mixer.active.pop_back();
    }
    for (int i = 0; i < 2 * frames; ++i) stereoOut[i] = std::clamp(stereoOut[i], -1.0f, 1.0f);
}

void SetMixRate(int rate) {
    if (rate <= 0) return;
    MixerState& mixer = Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    mixer.mixRate = rate;
}

}  // namespace platform::internal

namespace platform {

void AudioMixOffline(float* stereoOut, int frames) { internal::Mix(stereoOut, frames); }

int AudioMixRate() {
    internal::MixerState& mixer = internal::Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    return mixer.mixRate;
}

}  // namespace platform
