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
    bool exists = true;  // false while freed and waiting to be used again
    int generation = 0;  // part of the handle; a freed record takes the next one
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
    // Records are used again once freed, so the list only grows while more
    // channels are in use at once than ever before.
    std::vector<Channel> channels;
    std::vector<int> freeRecords;  // indices of freed records, the last freed on top
    std::vector<int> active;       // indices of channels that may be running
    int mixRate = 48000;
};

// Lives until the process ends, since the audio thread may still call in
// while static objects are being destroyed.
MixerState& Mixer();

// A channel handle holds its record's index and generation, so a handle kept
// after its channel was freed never reaches the record's next user: it finds
// nothing, as an unknown handle does. The generation wraps after 32768 reuses
// of one record.
inline constexpr int kChannelIndexBits = 16;
inline constexpr int kMaxChannelRecords = (1 << kChannelIndexBits) - 1;
inline constexpr int kChannelGenerations = 1 << (31 - kChannelIndexBits);

// The channel of a handle, or null for 0, freed or unknown handles.
// The caller holds the lock.
Channel* FindChannel(MixerState& mixer, Handle channel);

}  // namespace platform::internal
