#pragma once
// Reads an animated GIF back for tests and benchmarks, with a decoder of our
// own that knows nothing of the writer, and plays it onto a canvas as a
// viewer would, so tests compare the pictures a viewer shows with the
// pictures that went in.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// One frame as a viewer shows it.
struct ShownFrame {
    int delay = 0;                       // centiseconds
    int left = 0, top = 0, width = 0, height = 0;  // the rectangle it stores
    bool localPalette = false;           // it carries a colour table of its own
    const std::vector<uint32_t>* canvas = nullptr;  // after the frame, 0xFFRRGGBB
};

struct GifHeader {
    int width = 0, height = 0;
    int loopCount = -1;  // -1 without a NETSCAPE2.0 extension; 0 loops forever
    int globalColours = 0;
};

// Streams the file frame by frame (memory stays that of one canvas). False
// with the reason when the file is not a GIF this reader follows.
bool PlayGifFile(const std::string& path, GifHeader& header,
                 const std::function<void(const ShownFrame&)>& onFrame, std::string& error);

struct ShownGif {
    int width = 0, height = 0;
    int loopCount = -1;
    std::vector<int> delays;                   // centiseconds, per frame
    std::vector<long long> storedPixels;       // pixels each frame stores (its rectangle)
    std::vector<bool> localPalettes;           // per frame
    std::vector<std::vector<uint32_t>> shown;  // the canvas after each frame, 0xFFRRGGBB
};

// The whole file at once (small files only).
bool ReadShownGif(const std::string& path, ShownGif& gif, std::string& error);

// The largest difference of one colour channel between two pixels.
int ChannelDistance(uint32_t a, uint32_t b);

}  // namespace testing_support
