// PNG reading through libpng's simplified API (it catches libpng's errors
// itself) and writing through the full API for the compression level.
#include "platform/graphics_png_io.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/system.h"

namespace platform::gfx {

namespace {

// Larger pictures than this are refused as damaged rather than allocated: a
// broken header must not make us reserve a gigabyte. The largest picture the
// game ships is far below 16 million pixels (64 MB decoded).
constexpr png_uint_32 kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 4096ull * 4096ull;

void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

// libpng hands the encoded bytes here; a failed write shows at the commit.
void WriteToFile(png_structp png, png_bytep bytes, size_t size) {
    static_cast<AtomicFile*>(png_get_io_ptr(png))->Write(bytes, size);
}
void FlushNothing(png_structp) {}

// Only plain C data lives in this frame: libpng leaves it with longjmp.
bool EncodeToFile(AtomicFile* file, int width, int height, const png_bytep* rows, int level) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file, WriteToFile, FlushNothing);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool ReadPng(const std::string& path, RgbaPixels& out) {
    // Plain stdio: a folder or an unreadable file simply reads as nothing.
    FILE* file = std::fopen(platform::ReadablePath(path).c_str(), "rb");
    if (!file) return false;
    std::vector<unsigned char> data;
    unsigned char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + got);
    std::fclose(file);
    if (data.empty()) return false;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        uint64_t(image.width) * image.height > kMaxPixels) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.bytes = std::move(pixels);
    return true;
}

bool WritePng(const std::string& path, const RgbaPixels& pixels, int compressionLevel) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.bytes.size() < size_t(pixels.width) * size_t(pixels.height) * 4) {
        return false;
    }
    std::vector<png_bytep> rows(size_t(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        rows[size_t(y)] = const_cast<png_bytep>(pixels.bytes.data()) + size_t(y) * size_t(pixels.width) * 4;
    }
    AtomicFile file;
    if (!file.Open(path)) return false;
    if (!EncodeToFile(&file, pixels.width, pixels.height, rows.data(), std::clamp(compressionLevel, 0, 9))) return false;
    return file.Commit();
}

}  // namespace platform::gfx
