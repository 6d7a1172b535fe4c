#pragma once
// GIF's picture compression: variable-width LZW codes of at most 12 bits,
// cut into the file's sub-blocks of at most 255 bytes. Plain C++, so every
// build of the game (browser and Windows too) writes GIFs the same way.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

class LzwEncoder {
public:
    // Appends the minimum code size byte, the compressed indices in
    // sub-blocks and the empty block that ends them. Every index must be
    // below 1 << minCodeSize; minCodeSize is from 2 to 8.
    void Compress(const uint8_t* indices, size_t count, int minCodeSize, std::vector<uint8_t>& out);

private:
    // The strings seen so far: (prefix code << 8 | next index) + 1 to the
    // string's code, open addressing; 0 is an empty slot.
    std::vector<uint32_t> keys_;
    std::vector<uint16_t> codes_;
};

}  // namespace gif
