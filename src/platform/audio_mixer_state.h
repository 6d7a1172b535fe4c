#pragma once
// The sounds and channels the game's thread edits and the audio thread
// mixes, behind one lock. Nothing outside src/platform/ includes this.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_mixer.h"

namespace platform::internal {

struct Channel {
    bool exists = true;  // false once freed
    Handle soundHandle = 0;
    std::shared_ptr<const SoundData> sound;
    double position = 0;  // in frames of the sound, fractional when resampling
    float volume = 1, pan = 0, rate = 1;
    bool cued = false;
    bool running = false;  // resumed and not yet finished or stopped
    bool stopped = false;
    bool listed = false;  // in MixerState::active
};

struct MixerState {
    std::mutex lock;
    std::map<Handle, std::shared_ptr<const SoundData>> sounds;
    Handle lastSound = 0;
    std::vector<Channel> channels;  // handle n is channels[n - 1]
    std::vector<int> active;        // indices of channels that may be running
    int mixRate = 48000;
};

// Lives until the process ends, since the audio thread may still call in
// while static objects are being destroyed.
MixerState& Mixer();

// The channel of a handle, or null for 0, freed or unknown handles.
// The caller holds the lock.
Channel* FindChannel(MixerState& mixer, Handle channel);

}  // namespace platform::internal
