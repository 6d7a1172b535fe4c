// WAV files of every encoding we read, and damaged ones, decoded to stereo
// float without any platform library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wav_reading.h"

namespace {

using platform::internal::ReadWav;
using platform::internal::SoundData;

// Appends the low 16 bits of v little-endian, the order RIFF stores numbers in.
void Put16(std::string& out, uint32_t v) { out += char(v & 0xFF), out += char(v >> 8 & 0xFF); }
// Appends 32 bits as two little-endian halves, low half first.
void Put32(std::string& out, uint32_t v) { Put16(out, v & 0xFFFF), Put16(out, v >> 16); }

// A WAV file: a format chunk of the given encoding, then the data chunk,
// whose declared length may claim more than the bytes given.
std::string Wav(uint32_t encoding, uint32_t channels, uint32_t bits, const std::string& samples,
                uint32_t declaredLength = 0, bool extensible = false) {
    // The format fields in order are: encoding tag (0xFFFE in the extensible form), channel count,
    // rate 22050, byte rate, block size and bits per sample.
    std::string format;
    Put16(format, extensible ? 0xFFFE : encoding);
    Put16(format, channels);
    Put32(format, 22050);
    // For example, 16-bit stereo gives 22050 * 2 * 16 / 8 = 88200 bytes a second.
    Put32(format, 22050 * channels * bits / 8);
    Put16(format, channels * bits / 8);
    Put16(format, bits);
    if (extensible) {
        // The extension holds 22 extra bytes: valid bits and channel mask 3, then the real
        // encoding in the first 2 bytes of a 16-byte subformat whose other 14 bytes are 0x01.
        Put16(format, 22), Put16(format, bits), Put32(format, 3);
        Put16(format, encoding), format += std::string(14, '\x01');
    }
    std::string body = "WAVE";
    // A 3-byte chunk plus its pad byte comes before "fmt ", so the reader must skip unknown chunks
    // and round odd lengths up to find the format.
    body += "LIST", Put32(body, 3), body += "abc", body += '\0';  // an odd chunk, padded
    body += "fmt ", Put32(body, uint32_t(format.size())), body += format;
    // A nonzero declaredLength replaces the true size, for example 4000 for three bytes, so the
    // data chunk claims bytes past the file's end.
    body += "data", Put32(body, declaredLength ? declaredLength : uint32_t(samples.size())), body += samples;
    std::string file = "RIFF";
    Put32(file, uint32_t(body.size()));
    return file + body;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += char(v);
    return out;
}

TEST(WavReading, EveryEncodingGivesStereoFloat) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"8-bit mono", Wav(1, 1, 8, Bytes({0, 128, 255})), {-1, -1, 0, 0, 127 / 128.0f, 127 / 128.0f}},
        {"16-bit stereo", Wav(1, 2, 16, Bytes({0, 0x80, 0xFF, 0x7F})), {-1, 32767 / 32768.0f}},
        {"24-bit mono", Wav(1, 1, 24, Bytes({0, 0, 0xC0})), {-0.5f, -0.5f}},
        {"32-bit stereo", Wav(1, 2, 32, Bytes({0, 0, 0, 0x40, 0, 0, 0, 0x80})), {0.5f, -1}},
        {"float mono", Wav(3, 1, 32, Bytes({0, 0, 0x80, 0x3E})), {0.25f, 0.25f}},
        {"double mono", Wav(3, 1, 64, Bytes({0, 0, 0, 0, 0, 0, 0xE0, 0xBF})), {-0.5f, -0.5f}},
        {"extensible 16-bit", Wav(1, 1, 16, Bytes({0, 0x40}), 0, true), {0.5f, 0.5f}},
        {"three channels keep two", Wav(1, 3, 8, Bytes({0, 255, 128})), {-1, 127 / 128.0f}},
        {"data claimed past the end", Wav(1, 1, 16, Bytes({0, 0x40, 0}), 4000), {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SoundData sound;
        std::string why;
        // The cases show the expected decoding: mono is copied to both channels, 8-bit 128 is
        // silence, a third channel is dropped, and a trailing partial sample is ignored.
        ASSERT_TRUE(ReadWav(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), sound, why))
            << c.name << ": " << why;
        EXPECT_EQ(sound.rate, 22050) << c.name;
        EXPECT_EQ(sound.samples, c.expected) << c.name;
    }
}

TEST(WavReading, RefusesWhatItCannotPlay) {
    std::string noFormat = Wav(1, 1, 16, "ab");
    // Renaming the tag keeps the chunk's length, so the reader skips it like the LIST chunk and
    // never finds a format.
    noFormat.replace(noFormat.find("fmt "), 4, "junk");
    std::string noData = Wav(1, 1, 16, "ab");
    noData.replace(noData.find("data"), 4, "date");
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"not RIFF", "RIFX" + Wav(1, 1, 16, "ab").substr(4)},
        {"too short", "RIFF"},
        {"no format chunk", noFormat},
        {"no data chunk", noData},
        {"ADPCM", Wav(2, 1, 4, "ab")},
        {"12-bit PCM", Wav(1, 1, 12, "ab")},
        {"no channels", Wav(1, 0, 16, "ab")},
    };
    for (const Case& c : cases) {
        SoundData sound;
        std::string why;
        EXPECT_FALSE(ReadWav(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), sound, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

}  // namespace
