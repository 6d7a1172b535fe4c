// Sounds and channels by handle: what the game does to its voices. Every
// change takes the mixer's lock, so it lands between two mixed blocks.
#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/audio_mixer_state.h"

namespace platform {

namespace internal {

MixerState& Mixer() {
    static MixerState* const mixer = new MixerState;
    return *mixer;
}

Channel* FindChannel(MixerState& mixer, Handle channel) {
    if (channel <= 0) return nullptr;
    const int index = (channel & kMaxChannelRecords) - 1;
    const int generation = channel >> kChannelIndexBits;
    if (index < 0 || index >= static_cast<int>(mixer.channels.size())) return nullptr;
    Channel& found = mixer.channels[index];
    return found.exists && found.generation == generation ? &found : nullptr;
}

Handle AddSound(std::shared_ptr<const SoundData> sound) {
    MixerState& mixer = Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    const Handle handle = ++mixer.lastSound;
    mixer.sounds[handle] = std::move(sound);
    return handle;
}

}  // namespace internal

namespace {

using internal::Channel;
using internal::MixerState;

// Runs edit on the channel under the lock; nothing for unknown handles.
template <typename Edit>
void EditChannel(Handle handle, Edit edit) {
    MixerState& mixer = internal::Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    if (Channel* channel = internal::FindChannel(mixer, handle)) edit(*channel, mixer);
}

// A number that is not a number keeps the channel's setting.
float Sane(float value, float low, float high, float keep) {
    return std::isnan(value) ? keep : std::clamp(value, low, high);
}

Handle HandleOf(int index, int generation) { return (generation << internal::kChannelIndexBits) | (index + 1); }

// A freed record when there is one, else a new one; 0 once every possible
// record is in use.
Handle NewChannelLocked(MixerState& mixer) {
    int index;
    if (!mixer.freeRecords.empty()) {
        index = mixer.freeRecords.back();
        mixer.freeRecords.pop_back();
    } else if (mixer.channels.size() < static_cast<size_t>(internal::kMaxChannelRecords)) {
        index = static_cast<int>(mixer.channels.size());
        mixer.channels.emplace_back();
    } else {
        return 0;
    }
    Channel& channel = mixer.channels[index];
    const int generation = channel.generation;
    channel = Channel{};
    channel.generation = generation;
    return HandleOf(index, generation);
}

// A silent channel (a rate of 0) would never finish; rates stay within
// this range.
constexpr float kMinRate = 1.0f / 64, kMaxRate = 64.0f;

}  // namespace

void AudioFreeSound(Handle sound) {
    MixerState& mixer = internal::Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    // Channels playing it keep their own reference and finish normally.
    mixer.sounds.erase(sound);
}

Handle AudioNewChannel() {
    MixerState& mixer = internal::Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    return NewChannelLocked(mixer);
}

Handle AudioCue(Handle sound, Handle channel) {
    MixerState& mixer = internal::Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    const auto found = mixer.sounds.find(sound);
    if (found == mixer.sounds.end()) return 0;
    if (channel == 0) channel = NewChannelLocked(mixer);
    Channel* target = internal::FindChannel(mixer, channel);
    if (!target) return 0;
    target->soundHandle = sound;
    target->sound = found->second;
    target->position = 0;
    target->cued = true;
    target->running = false;
    target->stopped = false;
    return channel;
}

void AudioSetVolume(Handle channel, float volume) {
    EditChannel(channel, [volume](Channel& c, MixerState&) { c.volume = Sane(volume, 0, 1, c.volume); });
}

void AudioSetPan(Handle channel, float pan) {
    EditChannel(channel, [pan](Channel& c, MixerState&) { c.pan = Sane(pan, -1, 1, c.pan); });
}

void AudioSetRate(Handle channel, float rate) {
    EditChannel(channel,
                [rate](Channel& c, MixerState&) { c.rate = Sane(rate, kMinRate, kMaxRate, c.rate); });
}

// Starts a cued channel. A stopped or finished one stays silent until a
// sound is cued on it again.
void AudioResume(Handle channel) {
    EditChannel(channel, [](Channel& c, MixerState& mixer) {
        if (!c.cued || c.stopped || c.running || !c.sound) return;
        if (static_cast<size_t>(c.position) >= c.sound->Frames()) return;
        c.running = true;
        if (!c.listed) {
            c.listed = true;
            mixer.active.push_back(static_cast<int>(&c - mixer.channels.data()));
        }
    });
}

void AudioStop(Handle channel) {
    EditChannel(channel, [](Channel& c, MixerState&) {
        c.running = false;
        c.stopped = true;
    });
}

bool AudioIsPlaying(Handle channel) {
    bool playing = false;
    EditChannel(channel, [&playing](Channel& c, MixerState&) { playing = c.running; });
    return playing;
}

void AudioFreeChannel(Handle channel) {
    EditChannel(channel, [](Channel& c, MixerState& mixer) {
        const int index = static_cast<int>(&c - mixer.channels.data());
        // Out of the mixer's list at once: the record may be cued and resumed
        // again before the next block, and must not be listed twice then.
        if (c.listed) std::erase(mixer.active, index);
        const int nextGeneration = (c.generation + 1) % internal::kChannelGenerations;
        c = Channel{};
        c.exists = false;
        c.generation = nextGeneration;
        mixer.freeRecords.push_back(index);
    });
}

int AudioChannelRecords() {
    MixerState& mixer = internal::Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    return static_cast<int>(mixer.channels.size());
}

ChannelInfo AudioGetChannelInfo(Handle channel) {
    ChannelInfo info;
    EditChannel(channel, [&info](Channel& c, MixerState&) {
        info.sound = c.soundHandle;
        info.volume = c.volume;
        info.pan = c.pan;
        info.rate = c.rate;
        info.cued = c.cued;
        info.playing = c.running;
        info.stopped = c.stopped;
    });
    return info;
}

}  // namespace platform
