/*
 * Encodes 16-bit little-endian PCM WAV data. WavHeader16 builds the 44-byte header, ToPcm16
 * converts one sample, and WriteWav joins them into a mono file at kSampleRate in one write. The
 * header's sizes come from dataBytes, so exactly that many bytes must follow it.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace gen {
namespace {

void Put(std::vector<char>& out, std::uint32_t v, int bytes) {
    // The lowest byte is written first, as WAV fields are little-endian.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Byte by byte: GCC 12 warns falsely about inserting a brace list at the end.
void PutText(std::vector<char>& out, const char* text) {
    for (; *text != '\0'; ++text) out.push_back(*text);
}

}  // namespace

std::int16_t ToPcm16(float sample) {
    // Clamping before scaling keeps out-of-range input from wrapping; -1 maps to -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

std::vector<char> WavHeader16(int channels, int rate, std::uint32_t dataBytes) {
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::vector<char> out;
    PutText(out, "RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes left plus the data.
    // 1000 data bytes give 1036.
    Put(out, 36 + dataBytes, 4);
    PutText(out, "WAVEfmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    // The byte rate is the rate times the block size; stereo at 22050 gives 88200.
    Put(out, static_cast<std::uint32_t>(rate) * blockAlign, 4);
    Put(out, blockAlign, 2);
    Put(out, 16, 2);
    PutText(out, "data");
    Put(out, dataBytes, 4);
    return out;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out = WavHeader16(1, kSampleRate, dataBytes);
    out.reserve(44 + dataBytes);
    // The unsigned cast keeps the sample's two's-complement bits for Put.
    for (float s : samples) Put(out, static_cast<std::uint16_t>(ToPcm16(s)), 2);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // The stream state reports a failure either to open the file or to write it.
    return static_cast<bool>(file);
}

}  // namespace gen
