#pragma once
// Finds a few colours that stand for many: the colours are split in boxes,
// always the box whose colours lie furthest from their mean, across its
// widest channel at the cut that leaves the two halves tightest; the boxes'
// means are then moved to the middles of the colours nearest them a few
// times over. Whole numbers throughout, so every build finds the same colours.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

struct CountedColour {
    uint32_t rgb = 0;  // 0xRRGGBB
    uint32_t count = 0;
};

// The distinct colours of the pixels (0xRRGGBB; the top byte is ignored)
// with how often each comes.
std::vector<CountedColour> CountColours(const uint32_t* pixels, size_t count);

// At most `most` colours (0xRRGGBB) for the counted colours; fewer when the
// colours are fewer. The order of colours is changed.
std::vector<uint32_t> MedianCut(std::vector<CountedColour>& colours, int most);

// Squared distance of two 0xRRGGBB colours.
inline int ColourDistance(uint32_t a, uint32_t b) {
    const int r = int(a >> 16 & 255) - int(b >> 16 & 255);
    const int g = int(a >> 8 & 255) - int(b >> 8 & 255);
    const int bl = int(a & 255) - int(b & 255);
    return r * r + g * g + bl * bl;
}

}  // namespace gif
