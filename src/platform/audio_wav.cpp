// WAV files into sounds, kept as stereo float at the recorded rate (the
// mixer resamples while it plays); the decoding is wav_reading.cpp's.
#include <map>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/system.h"
#include "platform/system_source.h"
#include "platform/wav_reading.h"

namespace platform {
namespace {

// Far beyond any sound effect or instrument; keeps the sizes below in range.
constexpr size_t kMaxWavBytes = size_t{1} << 27;

// The bytes last decoded from each path and the sound they gave.
struct DecodedSound {
    std::string fileBytes;
    std::shared_ptr<const internal::SoundData> sound;
};

std::map<std::string, DecodedSound>& DecodedSounds() {
    static std::map<std::string, DecodedSound> decoded;
    return decoded;
}

}  // namespace

Handle AudioLoadWav(const std::string& requested, int /*flags: always play once*/) {
    if (requested.empty()) return 0;
    const std::string path = ReadablePath(requested);
    const bool reuse = internal::Source().ReuseDecodedSounds();
    if (reuse) {
        const auto known = DecodedSounds().find(path);
        std::string again;
        if (known != DecodedSounds().end() && ReadFileBytes(path, kMaxWavBytes, again) == FileRead::Read &&
            again == known->second.fileBytes)
            return internal::AddSound(known->second.sound);
    }
    std::string fileBytes;
    if (ReadFileBytes(path, kMaxWavBytes, fileBytes) != FileRead::Read) return 0;
    auto sound = std::make_shared<internal::SoundData>();
    std::string why;
    if (!internal::ReadWav(reinterpret_cast<const uint8_t*>(fileBytes.data()), fileBytes.size(), *sound, why))
        return 0;
    if (reuse) DecodedSounds()[path] = {std::move(fileBytes), sound};
    return internal::AddSound(std::move(sound));
}

}  // namespace platform
