#pragma once
// A WAV file's samples as stereo float at the recorded rate, the same on
// every system: PCM of 8, 16, 24 or 32 bits and float of 32 or 64 bits, in
// the plain or the extensible header, one channel or more (a single channel
// plays on both sides; beyond two, the first two are kept). A chunk that
// claims more bytes than the file holds is read as far as the file goes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio_mixer.h"

namespace platform::internal {

// False, with the reason, for a file that is not a WAV file we can play.
bool ReadWav(const uint8_t* bytes, size_t size, SoundData& sound, std::string& why);

}  // namespace platform::internal
