#pragma once
// Small song folders for the music tests: a song file and short instrument
// samples written into the current (temporary) folder.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace music_testing {

// A mono 16-bit WAV at 22050 Hz: `samples` frames of a square wave, or of
// silence when loud is false.
inline void WriteTestWav(const std::string& path, int samples, bool loud = true) {
    auto put = [](std::ofstream& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    out << "RIFF";
    put(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, 22050, 4);
    put(out, 44100, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out << "data";
    put(out, dataBytes, 4);
    for (int i = 0; i < samples; ++i) put(out, loud ? static_cast<uint16_t>(i % 20 < 10 ? 9000 : -9000) : 0, 2);
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Song text from lines, each ended with CR LF as a text editor on Windows writes them.
inline std::string SongText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace music_testing
