/*
 * Turns a whole WAV file in memory into interleaved stereo floats at its recorded rate. It walks
 * the chunks, keeping the last format chunk's reading and the first data chunk. It checks the
 * encoding and the format fields. It then converts each frame's first channel, and its second when
 * there is one, through Sample.
 */
#include "platform/wav_reading.h"

#include <cstring>

namespace platform::internal {
namespace {

// WAV fields are little-endian.
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// Format tags: 1 integer PCM, 3 IEEE float, 0xFFFE extensible.
constexpr uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
constexpr uint32_t kHighestRate = 384000;

struct Format {
    uint32_t encoding = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
};

// Reads encoding at 0, channels at 2, rate at 4, block size at 12 and bits at 14. An extensible
// chunk under 26 bytes keeps 0xFFFE, which ReadWav then turns down.
bool ReadFormat(const uint8_t* chunk, size_t length, Format& f) {
    if (length < 16) return false;
    f.encoding = Le16(chunk);
    f.channels = Le16(chunk + 2);
    f.rate = Le32(chunk + 4);
    f.blockAlign = Le16(chunk + 12);
    f.bits = Le16(chunk + 14);
    // The extensible header names the real encoding in its sub-format's first two bytes.
    if (f.encoding == kExtensible && length >= 26) f.encoding = Le16(chunk + 24);
    return true;
}

// One sample at p as a float in -1..1 (the ranges SDL and most players use).
float Sample(const uint8_t* p, const Format& f) {
    if (f.encoding == kFloat) {
        if (f.bits == 32) {
            uint32_t raw = Le32(p);
            float value;
            std::memcpy(&value, &raw, sizeof value);
            return value;
        }
        const uint64_t raw = uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return float(value);
    }
    switch (f.bits) {
        // 8-bit samples are unsigned around 128, so 0 gives -1 and 255 gives 0.992.
        case 8: return float(int(p[0]) - 128) * (1.0f / 128.0f);
        case 16: return float(int16_t(uint16_t(Le16(p)))) * (1.0f / 32768.0f);
        // The three bytes fill the top of 32 bits and the shift back brings the sign down: 00 00
        // 80 gives -8388608, -1.0.
        case 24: return float(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8) *
                        (1.0f / 8388608.0f);
        // 32-bit integers keep their top 24 bits.
        default: return float(int32_t(Le32(p)) >> 8) * (1.0f / 8388608.0f);
    }
}

}  // namespace

bool ReadWav(const uint8_t* bytes, size_t size, SoundData& sound, std::string& why) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        why = "not a WAV file";
        return false;
    }
    Format format;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataLength = 0;
    // Each chunk has an 8-byte header, a length clipped to the bytes left and a pad byte after an
    // odd length. The walk stops once under 8 bytes remain.
    for (size_t at = 12; at + 8 <= size;) {
        const size_t left = size - at - 8;
        const size_t length = Le32(bytes + at + 4) < left ? Le32(bytes + at + 4) : left;
        const uint8_t* chunk = bytes + at + 8;
        // A later format chunk replaces an earlier one, and a damaged one clears haveFormat.
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) haveFormat = ReadFormat(chunk, length, format);
        if (std::memcmp(bytes + at, "data", 4) == 0 && !data) data = chunk, dataLength = length;
        at += 8 + length + (length & 1);
    }
    if (!haveFormat || !data) {
        why = haveFormat ? "it holds no sound data" : "its format chunk is missing or damaged";
        return false;
    }
    const bool pcm = format.encoding == kPcm &&
                     (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floats = format.encoding == kFloat && (format.bits == 32 || format.bits == 64);
    const uint32_t sampleBytes = format.bits / 8;
    if (!pcm && !floats) {
        why = "its encoding is not plain PCM or float";
        return false;
    }
    // A frame must hold one sample of every channel, e.g. at least 4 bytes for 16-bit stereo, so
    // reading the first two channels stays inside the frame.
    if (format.channels == 0 || format.rate == 0 || format.rate > kHighestRate ||
        format.blockAlign < format.channels * sampleBytes) {
        why = "its format chunk is damaged";
        return false;
    }
    // A partial last frame is dropped.
    const size_t frames = dataLength / format.blockAlign;
    // One channel is read twice, playing on both sides; otherwise the second channel directly
    // follows the first.
    const size_t second = format.channels > 1 ? sampleBytes : 0;
    sound.rate = int(format.rate);
    sound.samples.resize(frames * 2);
    for (size_t frame = 0; frame < frames; ++frame) {
        const uint8_t* p = data + frame * format.blockAlign;
        sound.samples[2 * frame] = Sample(p, format);
        sound.samples[2 * frame + 1] = Sample(p + second, format);
    }
    return true;
}

}  // namespace platform::internal
