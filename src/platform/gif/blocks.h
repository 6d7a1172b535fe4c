#pragma once
// The blocks of an animated GIF file (GIF89a), as bytes. Colour tables are
// always 256 entries, the last one see-through in every frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

// Where the global colour table starts in the file: it is written last, over
// a blank one, once the clip's palette is known.
constexpr size_t kGlobalTableOffset = 13;
constexpr size_t kTableBytes = 256 * 3;

// Signature, screen size, a blank global table and "loop forever".
void PutHeader(std::vector<uint8_t>& out, int width, int height);
// 256 entries of 0xRRGGBB; missing ones are black.
void PutTable(std::vector<uint8_t>& out, const std::vector<uint32_t>& colours);

struct FrameBlock {
    int left = 0, top = 0, width = 0, height = 0;
    int delay = 0;                              // centiseconds
    const std::vector<uint32_t>* local = nullptr;  // its own table, or the global one
};
// The frame's control (kept on the canvas, entry 255 see-through), its
// descriptor and table; the compressed pixels follow.
void PutFrameStart(std::vector<uint8_t>& out, const FrameBlock& frame);

constexpr uint8_t kTrailer = 0x3B;

}  // namespace gif
