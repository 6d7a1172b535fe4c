/*
 * Decodes a GIF with its own byte reader and LZW decoder and composites each frame onto one canvas
 * the size of the logical screen, as a viewer would. PlayGifFile walks the blocks in order:
 * extensions set a pending Control (delay, transparent index, disposal) or give the loop count,
 * then each image is decompressed, drawn through its local or the global colour table, handed to
 * onFrame and disposed of before the next. The Control is reset after each image, so a graphic
 * control extension applies only to the image that follows it. ReadShownGif collects copies of
 * each canvas through that callback.
 */
#include "support/gif_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

// The file's bytes with a read position; reads past the end give zeros and
// mark the input short.
struct Bytes {
    std::vector<uint8_t> data;
    size_t at = 0;
    bool shortInput = false;
    // Past the end it returns 0 rather than failing, so callers read on and check shortInput once
    // at a boundary.
    int Byte() {
        if (at >= data.size()) {
            shortInput = true;
            return 0;
        }
        return data[at++];
    }
    // Little-endian: the bytes 0x20 then 0x03 give 0x0320, which is 800.
    int Word() {
        const int low = Byte();
        return low | Byte() << 8;
    }
};

// count entries of three bytes each (red, green, blue), packed as opaque 0xFFRRGGBB.
std::vector<uint32_t> ReadTable(Bytes& in, int count) {
    std::vector<uint32_t> table(static_cast<size_t>(count));
    for (uint32_t& c : table) {
        const uint32_t r = uint32_t(in.Byte()), g = uint32_t(in.Byte()), b = uint32_t(in.Byte());
        c = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return table;
}

// The data sub-blocks that follow, joined.
std::vector<uint8_t> ReadBlocks(Bytes& in) {
    std::vector<uint8_t> joined;
    // Each sub-block starts with its length byte, and a zero length ends the run; it also stops
    // once the input runs short.
    for (int length = in.Byte(); length > 0 && !in.shortInput; length = in.Byte()) {
        for (int i = 0; i < length; ++i) joined.push_back(uint8_t(in.Byte()));
    }
    return joined;
}

// Variable-width LZW as GIF uses it; false on a code that cannot occur.
bool Decompress(const std::vector<uint8_t>& packed, int minCodeSize, size_t pixels, std::vector<uint8_t>& out) {
    // The code size must be between 2 and 8. With 2, clear is 4, end is 5, the first new code is 6
    // and codes start 3 bits wide.
    if (minCodeSize < 2 || minCodeSize > 8) return false;
    const int clear = 1 << minCodeSize, end = clear + 1;
    // The dictionary is a set of chained entries: prefix points to the entry one byte shorter (-1
    // ends the chain), suffix holds the last byte and first the first byte; the roots are the
    // literal indices.
    std::vector<int> prefix(4096, -1);
    std::vector<uint8_t> suffix(4096), first(4096);
    for (int i = 0; i < clear; ++i) suffix[size_t(i)] = first[size_t(i)] = uint8_t(i);
    int width = minCodeSize + 1, next = end + 1, previous = -1;
    size_t bit = 0;
    std::vector<uint8_t> stack;
    out.clear();
    while (bit + size_t(width) <= packed.size() * 8) {
        int code = 0;
        // Codes are packed least significant bit first and run across byte boundaries.
        for (int i = 0; i < width; ++i, ++bit) code |= (packed[bit / 8] >> (bit % 8) & 1) << i;
        if (code == clear) {
            width = minCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end) break;
        // A code may name only an existing entry, or the entry about to be added (a string
        // followed by its own first byte), and that second case needs a previous code.
        if (code > next || (code == next && previous < 0)) return false;
        // Adds the previous string plus the first byte of the current one, and stops growing at
        // 4096 entries. Width grows when next reaches the current power of two, for example from 3
        // to 4 bits at next 8, up to 12 bits.
        if (previous >= 0 && next < 4096) {
            prefix[size_t(next)] = previous;
            first[size_t(next)] = first[size_t(previous)];
            suffix[size_t(next)] = code == next ? first[size_t(previous)] : first[size_t(code)];
            ++next;
            if (next == 1 << width && width < 12) ++width;
        }
        stack.clear();
        // The chain runs from the last byte back to the root, so the bytes are collected reversed
        // and appended back to front.
        for (int c = code; c >= 0; c = prefix[size_t(c)]) stack.push_back(suffix[size_t(c)]);
        out.insert(out.end(), stack.rbegin(), stack.rend());
        previous = code;
        if (out.size() >= pixels) break;
    }
    // Data that ends before pixels indices fails; any extra indices stay in out, but the caller
    // reads only the first pixels.
    return out.size() >= pixels;
}

// Settings from a graphic control extension; they apply to the next image only.
struct Control {
    int delay = 0;
    int transparent = -1;
    int disposal = 0;
};

}  // namespace

bool PlayGifFile(const std::string& path, GifHeader& header,
                 const std::function<void(const ShownFrame&)>& onFrame, std::string& error) {
    Bytes in;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    in.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    header = GifHeader{};
    // 13 bytes are the 6-byte signature plus the 7-byte logical screen descriptor.
    if (in.data.size() < 13 || (std::memcmp(in.data.data(), "GIF89a", 6) != 0 &&
                                std::memcmp(in.data.data(), "GIF87a", 6) != 0)) {
        error = "not a GIF";
        return false;
    }
    in.at = 6;
    header.width = in.Word();
    header.height = in.Word();
    const int flags = in.Byte();
    in.Byte();  // background colour
    in.Byte();  // aspect
    std::vector<uint32_t> global;
    if (flags & 0x80) {
        // The table holds 2 to the power (low three bits + 1) entries: low bits 7 give 256, and 0
        // gives 2.
        header.globalColours = 2 << (flags & 7);
        global = ReadTable(in, header.globalColours);
    }
    // The canvas starts opaque black, and disposal 2 restores that same colour.
    std::vector<uint32_t> canvas(size_t(header.width) * size_t(header.height), 0xFF000000u);
    Control control;
    std::vector<uint8_t> indices;
    int frames = 0;
    while (!in.shortInput) {
        const int introducer = in.Byte();
        // The trailer ends the file; reaching it before any image is an error.
        if (introducer == 0x3B) return frames > 0 || (error = "no frames", false);
        if (introducer == 0x21) {
            const int label = in.Byte();
            // The first sub-block is kept apart because both extensions read here keep their
            // fields in it.
            const std::vector<uint8_t> first = [&] {
                const int length = in.Byte();
                std::vector<uint8_t> block;
                for (int i = 0; i < length; ++i) block.push_back(uint8_t(in.Byte()));
                return block;
            }();
            if (label == 0xF9 && first.size() == 4) {
                // In the packed byte, bits 2 to 4 hold the disposal and bit 0 marks the
                // transparent index as valid; the delay is little-endian centiseconds.
                control.disposal = first[0] >> 2 & 7;
                control.delay = first[1] | first[2] << 8;
                control.transparent = (first[0] & 1) ? first[3] : -1;
            }
            const std::vector<uint8_t> rest = ReadBlocks(in);
            // In the application extension, a sub-block whose id is 1 carries the little-endian
            // loop count.
            if (label == 0xFF && first.size() == 11 && std::memcmp(first.data(), "NETSCAPE2.0", 11) == 0 &&
                rest.size() >= 3 && rest[0] == 1) {
                header.loopCount = rest[1] | rest[2] << 8;
            }
            continue;
        }
        if (introducer != 0x2C) {
            error = "unknown block " + std::to_string(introducer);
            return false;
        }
        ShownFrame frame;
        frame.left = in.Word();
        frame.top = in.Word();
        frame.width = in.Word();
        frame.height = in.Word();
        const int imageFlags = in.Byte();
        if (imageFlags & 0x40) {
            error = "interlaced frames are not read here";
            return false;
        }
        frame.localPalette = (imageFlags & 0x80) != 0;
        const std::vector<uint32_t> local = frame.localPalette ? ReadTable(in, 2 << (imageFlags & 7)) : std::vector<uint32_t>();
        const std::vector<uint32_t>& table = frame.localPalette ? local : global;
        const int minCodeSize = in.Byte();
        const std::vector<uint8_t> packed = ReadBlocks(in);
        const size_t pixels = size_t(frame.width) * size_t(frame.height);
        // Short input here means the file was cut inside this frame.
        if (in.shortInput || !Decompress(packed, minCodeSize, pixels, indices)) {
            error = "damaged picture data in frame " + std::to_string(frames + 1);
            return false;
        }
        // Disposal 3 brings back the canvas as it was before this frame, so a copy is taken now,
        // and only in that case.
        const std::vector<uint32_t> before = control.disposal == 3 ? canvas : std::vector<uint32_t>();
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const int index = indices[size_t(y) * size_t(frame.width) + size_t(x)];
                const int cx = frame.left + x, cy = frame.top + y;
                // Transparent pixels leave the canvas as it is; indices outside the table and
                // pixels past the right or bottom edge are skipped.
                if (index == control.transparent || size_t(index) >= table.size() || cx >= header.width ||
                    cy >= header.height) {
                    continue;
                }
                canvas[size_t(cy) * size_t(header.width) + size_t(cx)] = table[size_t(index)];
            }
        }
        frame.delay = control.delay;
        // The callback sees the canvas after drawing and before disposal; the pointer is valid
        // only during the call.
        frame.canvas = &canvas;
        onFrame(frame);
        ++frames;
        // Disposal 2 clears the frame's rectangle, clipped to the screen, back to opaque black.
        if (control.disposal == 2) {
            for (int y = frame.top; y < std::min(header.height, frame.top + frame.height); ++y) {
                for (int x = frame.left; x < std::min(header.width, frame.left + frame.width); ++x)
                    canvas[size_t(y) * size_t(header.width) + size_t(x)] = 0xFF000000u;
            }
        }
        if (control.disposal == 3) canvas = before;
        control = Control{};
    }
    error = "the file ends without its trailer";
    return false;
}

// gif is filled even when reading fails partway: frames seen before the error stay, and the size
// and loop count come from whatever header was read.
bool ReadShownGif(const std::string& path, ShownGif& gif, std::string& error) {
    gif = ShownGif{};
    GifHeader header;
    const bool read = PlayGifFile(
        path, header,
        [&](const ShownFrame& frame) {
            gif.delays.push_back(frame.delay);
            gif.storedPixels.push_back((long long)frame.width * frame.height);
            gif.localPalettes.push_back(frame.localPalette);
            // A copy is needed because later frames and disposals overwrite the same canvas.
            gif.shown.push_back(*frame.canvas);
        },
        error);
    gif.width = header.width;
    gif.height = header.height;
    gif.loopCount = header.loopCount;
    return read;
}

// Compares blue, green and red only, so alpha is ignored. 0xFF102030 against 0xFF122A30 gives
// max(0, 10, 2) = 10.
int ChannelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
    return most;
}

}  // namespace testing_support
