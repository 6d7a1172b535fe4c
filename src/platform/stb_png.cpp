// The one copy of stb_image (PNG decoding only, from memory) and of
// stb_image_write (PNG encoding), with zlib doing stb_image_write's
// compression where the build has zlib: it packs tighter than stb's own
// deflate. A build without it (the browser's) keeps stb's, which writes
// valid PNG files a little larger.
#include "platform/stb_png.h"

#ifndef HERON_WITHOUT_ZLIB
#include <zlib.h>
#endif

#include <cstdlib>

#ifndef HERON_WITHOUT_ZLIB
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
#endif

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#ifndef HERON_WITHOUT_ZLIB
#define STBIW_ZLIB_COMPRESS ZlibCompress
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>


namespace platform::gfx {

bool WritePngTo(void (*write)(void* context, void* bytes, int size), void* context, int width, int height,
                const uint8_t* rgba, int level) {
#ifdef HERON_WITHOUT_ZLIB
    // stb's own deflate, one level for the program (a build without zlib saves on one thread).
    stbi_write_png_compression_level = level;
#else
    compressionLevel = level;
#endif
    return stbi_write_png_to_func(write, context, width, height, 4, rgba, width * 4) != 0;
}

}  // namespace platform::gfx
