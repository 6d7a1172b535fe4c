// PNG reading through stb_image and writing through stb_image_write (see
// stb_png.cpp for its compressor): header-only code that every target builds, so a
// picture decodes to the same pixels on every system. stb_image trusts the
// file's checksums; we check every chunk's first, so a damaged file is
// refused rather than decoded into wrong pixels.
#include "platform/graphics_png_io.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/crc32.h"
#include "platform/stb_png.h"
#include "platform/system.h"

namespace platform::gfx {

namespace {

// Larger pictures than this are refused as damaged rather than allocated: a
// broken header must not make us reserve a gigabyte. The largest picture the
// game ships is far below 16 million pixels (64 MB decoded).
constexpr int kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 4096ull * 4096ull;

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The signature, then chunks whose checksums all hold, up to and with IEND.
bool ChunksIntact(const std::vector<unsigned char>& data) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) return false;
    size_t at = 8;
    while (data.size() - at >= 12) {
        const uint32_t length = BigEndian32(&data[at]);
        if (length > data.size() - at - 12) return false;
        const unsigned char* typeAndData = &data[at + 4];
        const uint32_t crc = Crc32(0, typeAndData, size_t(length) + 4);
        if (crc != BigEndian32(typeAndData + 4 + length)) return false;
        if (std::memcmp(typeAndData, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;
}

// stb_image_write hands the whole encoded file here at once.
void WriteToFile(void* file, void* bytes, int size) {
    static_cast<AtomicFile*>(file)->Write(bytes, size_t(size));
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
    if (data.empty() || data.size() > size_t(1) << 30 || !ChunksIntact(data)) return false;

    int width = 0, height = 0, channels = 0;
    const int size = int(data.size());
    if (!stbi_info_from_memory(data.data(), size, &width, &height, &channels)) return false;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || uint64_t(width) * uint64_t(height) > kMaxPixels) {
        return false;
    }
    unsigned char* pixels = stbi_load_from_memory(data.data(), size, &width, &height, &channels, 4);
    if (!pixels) return false;
    out.width = width;
    out.height = height;
    out.bytes.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

bool WritePng(const std::string& path, const RgbaPixels& pixels, int compressionLevel) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.bytes.size() < size_t(pixels.width) * size_t(pixels.height) * 4) {
        return false;
    }
    AtomicFile file;
    if (!file.Open(path)) return false;
    if (!WritePngTo(WriteToFile, &file, pixels.width, pixels.height, pixels.bytes.data(),
                    std::clamp(compressionLevel, 0, 9))) {
        return false;
    }
    return file.Commit();
}

}  // namespace platform::gfx
