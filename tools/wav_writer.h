#pragma once
#include <string>
#include <vector>

namespace gen {

inline constexpr int kSampleRate = 22050;

// Writes mono samples (nominally -1..1) as 16-bit PCM at kSampleRate.
// Values are clipped, never wrapped.
bool WriteWav(const std::string& path, const std::vector<float>& samples);

}  // namespace gen
