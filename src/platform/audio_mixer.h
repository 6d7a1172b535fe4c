#pragma once
// Our own mixer's side for the device and the WAV loader. Nothing outside
// src/platform/ includes this.
#include <memory>
#include <vector>

#include "platform/types.h"

namespace platform::internal {

// A loaded sound: interleaved stereo float frames at the rate it was recorded.
struct SoundData {
    std::vector<float> samples;  // left, right, left, right, ...
    int rate = 48000;
    size_t Frames() const { return samples.size() / 2; }
};

Handle AddSound(std::shared_ptr<const SoundData> sound);

// The rate the mixer produces frames at (the device's rate once it is open).
void SetMixRate(int rate);

// Fills interleaved stereo frames with every playing channel, clipped to
// -1..1. Safe from the audio thread: it takes the mixer's lock and allocates
// nothing.
void Mix(float* stereoOut, int frames);

}  // namespace platform::internal
