/*
 * Appends an animated GIF's blocks to a byte vector: a header with screen size, a blank global
 * table and a loop-forever extension, then, for each frame, a graphic control and an image
 * descriptor, with a local table when one is given. Two-byte values go low byte first. The caller
 * appends the compressed pixels after each frame start.
 */
#include "platform/gif/blocks.h"

namespace gif {

namespace {

void PutWord(std::vector<uint8_t>& out, int value) {
    out.push_back(uint8_t(value & 255));
    out.push_back(uint8_t(value >> 8 & 255));
}

void PutText(std::vector<uint8_t>& out, const char* text) {
    for (; *text; ++text) out.push_back(uint8_t(*text));
}

}  // namespace

void PutHeader(std::vector<uint8_t>& out, int width, int height) {
    PutText(out, "GIF89a");
    PutWord(out, width);
    PutWord(out, height);
    out.push_back(0xF7);  // a global table of 256 entries, 8 bits a channel
    out.push_back(0);     // background entry
    out.push_back(0);     // square pixels
    // The signature (6 bytes), the screen size (4) and the flag bytes (3) put this blank table at
    // kGlobalTableOffset, 13.
    out.insert(out.end(), kTableBytes, 0);
    // NETSCAPE2.0 with a loop count of 0: forever.
    out.push_back(0x21);
    out.push_back(0xFF);
    out.push_back(11);
    PutText(out, "NETSCAPE2.0");
    // One sub-block of 3 bytes: the index 1, then the loop count.
    out.push_back(3);
    out.push_back(1);
    PutWord(out, 0);
    out.push_back(0);
}

void PutTable(std::vector<uint8_t>& out, const std::vector<uint32_t>& colours) {
    for (size_t i = 0; i < 256; ++i) {
        const uint32_t c = i < colours.size() ? colours[i] : 0;
        out.push_back(uint8_t(c >> 16));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
    }
}

void PutFrameStart(std::vector<uint8_t>& out, const FrameBlock& frame) {
    out.push_back(0x21);
    out.push_back(0xF9);
    out.push_back(4);
    out.push_back(1 << 2 | 1);  // left on the canvas; a see-through entry
    PutWord(out, frame.delay);
    // Entry 255 is see-through; the 0 ends the extension.
    out.push_back(255);
    out.push_back(0);
    out.push_back(0x2C);
    PutWord(out, frame.left);
    PutWord(out, frame.top);
    PutWord(out, frame.width);
    PutWord(out, frame.height);
    // 0x87 says a local table of 2^(7+1) = 256 entries follows.
    out.push_back(frame.local ? 0x87 : 0);
    if (frame.local) PutTable(out, *frame.local);
}

}  // namespace gif
