/*
 * Encodes an RGBA buffer as a PNG file. FilterRows filters each row and puts a filter-type byte
 * before it, zlib's compress2 deflates the result at level 9, and PutChunk wraps it after the
 * signature in IHDR, IDAT and IEND chunks. WritePng checks the buffer size before doing any work
 * and writes the file only once compression has succeeded. Its result says whether the whole file
 * reached the stream.
 */
#include "png_writer.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>

namespace gen {
namespace {

// Big-endian, the byte order PNG uses for lengths and CRCs: 0x00000140 is written as 00 00 01 40.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// A chunk is the data length, the four type bytes, the data and a CRC. typeAt marks where the type
// starts, so the CRC covers the type and data but not the length.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(data.size() + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

// Returns whichever of left (a), up (b) or up-left (c) is closest to a+b-c, with ties going to a,
// then b. For example a=10, b=20, c=15 gives p=15, pa=5, pb=5, pc=0, so c wins.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Each row gets the filter with the smallest sum of absolute residuals, the
// usual heuristic; it only depends on the pixels, so output stays stable.
std::vector<std::uint8_t> FilterRows(int width, int height, const std::vector<std::uint8_t>& rgba) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> best(stride), trial(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + stride * static_cast<std::size_t>(y);
        // The top row has no row above, so b and c read as zero, which is how PNG treats the
        // missing row.
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        long bestCost = -1;
        int bestFilter = 0;
        for (int f = 0; f < 5; ++f) {
            long cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                // a is the same channel of the previous pixel, four bytes back; at the left edge
                // it is zero.
                const int a = i >= 4 ? row[i - 4] : 0;
                const int b = up ? up[i] : 0;
                const int c = (up && i >= 4) ? up[i - 4] : 0;
                int pred = 0;
                switch (f) {
                    case 1: pred = a; break;
                    case 2: pred = b; break;
                    case 3: pred = (a + b) / 2; break;
                    case 4: pred = Paeth(a, b, c); break;
                    default: break;
                }
                // The uint8 cast wraps the residual modulo 256, as the PNG decoder expects.
                const auto v = static_cast<std::uint8_t>(row[i] - pred);
                trial[i] = v;
                // A residual is costed by its distance from zero as a signed byte, so 255 costs 1,
                // the same as 1.
                cost += v < 128 ? v : 256 - v;
            }
            // The strict comparison keeps the earlier filter on a tie, so filter 0 wins when every
            // filter costs the same.
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestFilter = f;
                best = trial;
            }
        }
        raw.push_back(static_cast<std::uint8_t>(bestFilter));
        raw.insert(raw.end(), best.begin(), best.end());
    }
    return raw;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return false;
    const std::vector<std::uint8_t> raw = FilterRows(width, height, rgba);
    // compressBound is the worst-case size. compress2 overwrites packedSize with the real length,
    // and resize trims to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    // IEND carries no data, so its CRC covers only the type bytes.
    PutChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

}  // namespace gen
