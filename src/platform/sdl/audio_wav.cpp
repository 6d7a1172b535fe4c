// WAV files into sounds: any format SDL reads, kept as stereo float at the
// recorded rate (the mixer resamples while it plays).
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/system.h"
#include "platform/system_source.h"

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

uint32_t ReadLe32(const std::vector<Uint8>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void WriteLe32(std::vector<Uint8>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<Uint8>(value >> (8 * i));
}

// A damaged file may declare chunks far longer than it is, and SDL sets aside
// the declared length before it finds out (4 GB for one bad byte). So every
// length is cut to the bytes really there: a cut-off sound plays what it holds.
void CutChunksToFile(std::vector<Uint8>& bytes) {
    if (bytes.size() < 12) return;  // SDL turns it down by itself
    const auto left = [&](size_t from) { return static_cast<uint32_t>(bytes.size() - from); };
    if (ReadLe32(bytes, 4) > left(8)) WriteLe32(bytes, 4, left(8));
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t length = ReadLe32(bytes, at + 4);
        if (length > left(at + 8)) WriteLe32(bytes, at + 4, length = left(at + 8));
        at += 8 + size_t{length} + (length & 1u);
    }
}

bool ReadWholeFile(const std::string& path, std::vector<Uint8>& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > std::streamoff{kMaxWavBytes}) return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// The bytes last decoded from each path and the sound they gave.
struct DecodedSound {
    std::vector<Uint8> fileBytes;
    std::shared_ptr<const internal::SoundData> sound;
};

std::map<std::string, DecodedSound>& DecodedSounds() {
    static std::map<std::string, DecodedSound> decoded;
    return decoded;
}

// Whether the file holds exactly these bytes, read through in pieces on the
// stack: a program that loads the same instruments thousands of times then
// takes no memory for the file at each load.
bool FileHolds(const std::string& path, const std::vector<Uint8>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::setvbuf(file, nullptr, _IONBF, 0);
    Uint8 piece[16384];
    size_t matched = 0;
    bool same = true;
    while (same) {
        const size_t got = std::fread(piece, 1, sizeof piece, file);
        if (got == 0) break;
        same = got <= bytes.size() - matched && std::memcmp(piece, bytes.data() + matched, got) == 0;
        matched += got;
    }
    same = same && matched == bytes.size() && !std::ferror(file);
    std::fclose(file);
    return same;
}

}  // namespace

Handle AudioLoadWav(const std::string& requested, int /*flags: always play once*/) {
    if (requested.empty()) return 0;
    const std::string path = ReadablePath(requested);
    const bool reuse = internal::Source().ReuseDecodedSounds();
    if (reuse) {
        const auto known = DecodedSounds().find(path);
        if (known != DecodedSounds().end() && FileHolds(path, known->second.fileBytes))
            return internal::AddSound(known->second.sound);
    }
    std::vector<Uint8> fileBytes;
    if (!ReadWholeFile(path, fileBytes)) return 0;
    const std::vector<Uint8> readBytes = reuse ? fileBytes : std::vector<Uint8>();
    CutChunksToFile(fileBytes);
    SDL_RWops* file = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    if (!file) return 0;
    SDL_AudioSpec recorded{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(file, 1, &recorded, &bytes, &length)) return 0;
    auto sound = std::make_shared<internal::SoundData>();
    const bool ok = recorded.freq > 0 && recorded.channels > 0 && length <= kMaxWavBytes &&
                    ToStereoFloat(recorded, bytes, length, *sound);
    SDL_FreeWAV(bytes);
    if (!ok) return 0;
    if (reuse) DecodedSounds()[path] = {readBytes, sound};
    return internal::AddSound(std::move(sound));
}

}  // namespace platform
