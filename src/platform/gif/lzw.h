#pragma once
// GIF's picture compression: variable-width LZW codes of at most 12 bits,
// cut into the file's sub-blocks of at most 255 bytes. Plain C++, so every
// build of the game (browser and Windows too) writes GIFs the same way.
//
// It may also trade a little colour for bytes: where the string being
// matched goes on with an entry near enough the pixel's true colour (or with
// the see-through entry where the viewer already shows a colour near
// enough), it takes that entry instead of the pixel's own. The choice is
// made per pixel within the bound it is given, so no pixel strays further
// than its bound however the strings fall.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

// What each pixel may show instead of its own entry. Distances are squared,
// over the three channels (ColourDistance).
struct Latitude {
    const uint32_t* colours = nullptr;  // the palette, 0xRRGGBB, holding every index the pixels have
    const uint32_t* wanted = nullptr;   // each pixel's true colour
    const int* own = nullptr;           // how far its nearest entry is from it
    const int* kept = nullptr;          // how far what it shows already is, or -1 when that may not stay
    int near = 0;                       // an entry this far from the true colour may stand for it,
                                        // unless the palette holds the colour exactly
    int keepEntry = 255;                // the see-through entry
};

class LzwEncoder {
public:
    // Appends the minimum code size byte, the compressed indices in
    // sub-blocks and the empty block that ends them. Every index must be
    // below 1 << minCodeSize; minCodeSize is from 2 to 8.
    void Compress(const uint8_t* indices, size_t count, int minCodeSize, std::vector<uint8_t>& out);
    // The same, but an index may give way to any the latitude allows, when
    // that continues the string being matched; the indices written are left
    // in `indices`. Each pixel's own index must be one its latitude allows.
    void CompressNear(uint8_t* indices, size_t count, int minCodeSize, const Latitude& latitude,
                      std::vector<uint8_t>& out);

private:
    // Without a latitude, every pixel takes its own index; with one, the
    // indices taken go to `taken`.
    void Encode(const uint8_t* indices, uint8_t* taken, size_t count, int minCodeSize, const Latitude* latitude,
                std::vector<uint8_t>& out);

    // The strings seen so far: (prefix code << 8 | next index) + 1 to the
    // string's code, open addressing; 0 is an empty slot.
    std::vector<uint32_t> keys_;
    std::vector<uint16_t> codes_;
    // The same strings as a tree, for the search of near ones: a code's
    // latest longer string, the string before it of the same prefix, and the
    // index that ends a string.
    std::vector<int16_t> firstChild_, nextSibling_;
    std::vector<uint8_t> last_;
};

}  // namespace gif
