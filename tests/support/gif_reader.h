#pragma once
// Reads an animated GIF back for tests (through giflib's whole-file reader)
// and plays it onto a canvas as a viewer would, so tests compare the pictures
// a viewer shows with the pictures that went in.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct ShownGif {
    int width = 0, height = 0;
    // -1 without a NETSCAPE2.0 extension; 0 loops forever.
    int loopCount = -1;
    std::vector<int> delays;                   // centiseconds, per frame
    std::vector<long long> storedPixels;       // pixels each frame stores (its rectangle)
    std::vector<std::vector<uint32_t>> shown;  // the canvas after each frame, 0xFFRRGGBB
};

// False with the reason when giflib cannot read the file.
bool ReadShownGif(const std::string& path, ShownGif& gif, std::string& error);

// The largest difference of one colour channel between two pixels.
int ChannelDistance(uint32_t a, uint32_t b);

}  // namespace testing_support
