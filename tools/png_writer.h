#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

// Writes 8-bit RGBA pixels (row-major, 4 bytes a pixel) as a PNG file.
// The encoder is our own thin layer over zlib so the bytes never depend on
// a library's defaults: fixed filter choice and compression level.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace gen
