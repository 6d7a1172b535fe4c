#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

inline constexpr int kSampleRate = 22050;

// The 44-byte header of a 16-bit PCM WAV file holding dataBytes of samples.
std::vector<char> WavHeader16(int channels, int rate, std::uint32_t dataBytes);

// A sample nominally -1..1 as 16-bit PCM: clipped, never wrapped.
std::int16_t ToPcm16(float sample);

// Writes mono samples (nominally -1..1) as 16-bit PCM at kSampleRate.
// Values are clipped, never wrapped.
bool WriteWav(const std::string& path, const std::vector<float>& samples);

}  // namespace gen
