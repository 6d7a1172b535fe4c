// Our CRC-32 must give zlib's answers: replay files and PNG chunks written
// before it (with zlib) are still read, and the server checks the same bytes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/crc32.h"

namespace {

uint32_t ZlibCrc(const std::string& bytes) {
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

TEST(Crc32, KnownValuesAndZlibAgree) {
    struct Case {
        std::string bytes;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},  // the check value of CRC-32/ISO-HDLC
        {"IEND", 0xAE426082u},       // the tail every PNG ends with
        {std::string(1, '\0'), 0xD202EF8Du},
        {std::string(3, '\xFF'), 0xFFFFFF00u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Crc32(0, c.bytes.data(), c.bytes.size()), c.expected) << '"' << c.bytes << '"';
        EXPECT_EQ(ZlibCrc(c.bytes), c.expected);
    }
}

TEST(Crc32, EveryByteValueAndLengthMatchesZlibAndChainsAcrossSplits) {
    std::string bytes;
    uint32_t state = 12345;
    for (int i = 0; i < 4099; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char(i < 256 ? i : int(state >> 24));
    }
    for (size_t length : {size_t(1), size_t(255), size_t(256), size_t(1000), bytes.size()}) {
        const std::string part = bytes.substr(0, length);
        const uint32_t whole = platform::Crc32(0, part.data(), part.size());
        EXPECT_EQ(whole, ZlibCrc(part)) << length;
        const size_t split = length / 3;
        const uint32_t chained = platform::Crc32(platform::Crc32(0, part.data(), split), part.data() + split, length - split);
        EXPECT_EQ(chained, whole) << length;
    }
}

}  // namespace
