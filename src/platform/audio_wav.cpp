// WAV files into sounds: any format SDL reads, kept as stereo float at the
// recorded rate (the mixer resamples while it plays).
#include <SDL.h>

#include <memory>

#include "platform/audio.h"
#include "platform/audio_mixer.h"

namespace platform {
namespace {

// Far beyond any sound effect or instrument; keeps the sizes below in range.
constexpr Uint32 kMaxWavBytes = 1u << 27;

bool ToStereoFloat(const SDL_AudioSpec& recorded, const Uint8* bytes, Uint32 length,
                   internal::SoundData& sound) {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(recorded.format, recorded.channels, recorded.freq, AUDIO_F32SYS, 2, recorded.freq);
    if (!stream) return false;
    bool ok =
        SDL_AudioStreamPut(stream, bytes, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    const int available = ok ? SDL_AudioStreamAvailable(stream) : 0;
    sound.samples.resize(static_cast<size_t>(available) / sizeof(float));
    if (ok && available > 0) ok = SDL_AudioStreamGet(stream, sound.samples.data(), available) == available;
    SDL_FreeAudioStream(stream);
    sound.samples.resize(sound.samples.size() / 2 * 2);
    sound.rate = recorded.freq;
    return ok;
}

}  // namespace

Handle AudioLoadWav(const std::string& path, int /*flags: always play once*/) {
    SDL_RWops* file = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return 0;
    SDL_AudioSpec recorded{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(file, 1, &recorded, &bytes, &length)) return 0;
    auto sound = std::make_shared<internal::SoundData>();
    const bool ok = recorded.freq > 0 && recorded.channels > 0 && length <= kMaxWavBytes &&
                    ToStereoFloat(recorded, bytes, length, *sound);
    SDL_FreeWAV(bytes);
    return ok ? internal::AddSound(std::move(sound)) : 0;
}

}  // namespace platform
