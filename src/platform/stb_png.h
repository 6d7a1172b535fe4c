#pragma once
// stb_image's decoder (PNG only) and our PNG writer on stb_image_write, whose
// one copy of the code is stb_png.cpp. Nothing outside src/platform/ includes this.
#include <cstdint>

#include <stb_image.h>

namespace platform::gfx {

// Encodes RGBA rows (width * 4 bytes each) as a PNG at zlib's level 0..9 and
// hands the whole file to write(context, bytes, size). False when encoding fails.
bool WritePngTo(void (*write)(void* context, void* bytes, int size), void* context, int width, int height,
                const uint8_t* rgba, int level);

}  // namespace platform::gfx
