// The one copy of stb_image (PNG decoding only, from memory) and of
// stb_image_write (PNG encoding), with zlib doing stb_image_write's
// compression: zlib packs tighter than stb's own deflate, and every target
// has it.
#include "platform/stb_png.h"

#include <zlib.h>

#include <cstdlib>

namespace {
thread_local int compressionLevel = 9;  // per thread: saves may run side by side

// stb_image_write's compressor hook: the result is freed with free().
unsigned char* ZlibCompress(unsigned char* data, int size, int* outSize, int) {
    uLongf bound = compressBound(uLong(size));
    auto* out = static_cast<unsigned char*>(std::malloc(bound));
    if (!out) return nullptr;
    if (compress2(out, &bound, data, uLong(size), compressionLevel) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outSize = int(bound);
    return out;
}
}  // namespace

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>


namespace platform::gfx {

bool WritePngTo(void (*write)(void* context, void* bytes, int size), void* context, int width, int height,
                const uint8_t* rgba, int level) {
    compressionLevel = level;
    return stbi_write_png_to_func(write, context, width, height, 4, rgba, width * 4) != 0;
}

}  // namespace platform::gfx
