#pragma once
// PNG files to and from plain RGBA pixels (4 bytes a pixel: red, green, blue,
// alpha, rows top to bottom).
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gfx {

struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

// False for a missing, unreadable or damaged file; never throws.
bool ReadPng(const std::string& path, RgbaPixels& out);

// Saves through AtomicFile, so a failed write or a power cut never leaves a
// half-written file under the target's name. False on any failure.
bool WritePng(const std::string& path, const RgbaPixels& pixels, int compressionLevel);

}  // namespace platform::gfx
