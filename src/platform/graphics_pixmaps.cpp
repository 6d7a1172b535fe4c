// Pixmaps: display pixels on the CPU as 32-bit ARGB, and their PNG form.
#include <algorithm>

#include "platform/graphics_internal.h"
#include "platform/graphics_png_io.h"

namespace platform {

namespace {

// Pixels run row by row, top row first, width per row; GrabPixmap sizes argb to width*height and
// nothing resizes it later, so the bounds checks on width and height keep every index in range.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// Index = handle; slots are never reused. Pixmaps live on the CPU, so they
// outlast a closed display.
std::vector<std::unique_ptr<Pixmap>>& Pixmaps() {
    // Slot 0 is made empty so that handle 0 can stand for failure and is never handed out.
    static std::vector<std::unique_ptr<Pixmap>> pixmaps(1);
    return pixmaps;
}

Pixmap* Find(Handle pixmap) {
    auto& all = Pixmaps();
    // A freed handle still indexes its slot, whose null pointer makes this return null.
    if (pixmap <= 0 || size_t(pixmap) >= all.size()) return nullptr;
    return all[size_t(pixmap)].get();
}

}  // namespace

Handle GrabPixmap(int x, int y, int width, int height) {
    const gfx::Display& s = gfx::Screen();
    if (!DisplayIsOpen() || width <= 0 || height <= 0 || width > 16384 || height > 16384) return 0;
    auto pixmap = std::make_unique<Pixmap>();
    pixmap->width = width;
    pixmap->height = height;
    pixmap->argb.assign(size_t(width) * size_t(height), 0);
    // Only the part that lies on the back buffer is read; the rest stays 0.
    int left = std::max(x, 0), top = std::max(y, 0);
    // The grab is clipped to the back buffer: for x = -10, width 30 and a buffer 100 wide, left =
    // 0 and right = 20, so 20 columns are read.
    int right = std::min(x + width, s.pixelWidth), bottom = std::min(y + height, s.pixelHeight);
    if (left < right && top < bottom) {
        std::vector<uint32_t> read(size_t(right - left) * size_t(bottom - top));
        // A failed read discards the whole grab, and nothing is registered.
        if (!gfx::ReadDisplayPixels(left, top, right - left, bottom - top, read.data())) return 0;
        for (int row = top; row < bottom; ++row) {
            // Each read row lands at column left - x of the pixmap: 10 in the example above, so
            // columns 0 to 9 stay 0.
            std::copy_n(read.begin() + ptrdiff_t(row - top) * (right - left), right - left,
                        pixmap->argb.begin() + ptrdiff_t(row - y) * width + (left - x));
        }
    }
    Pixmaps().push_back(std::move(pixmap));
    return Handle(Pixmaps().size() - 1);
}

int PixmapWidth(Handle pixmap) {
    const Pixmap* p = Find(pixmap);
    return p ? p->width : 0;
}

int PixmapHeight(Handle pixmap) {
    const Pixmap* p = Find(pixmap);
    return p ? p->height : 0;
}

uint32_t ReadPixel(Handle pixmap, int x, int y) {
    const Pixmap* p = Find(pixmap);
    // Outside the pixmap this returns 0, the same value as a transparent black pixel.
    if (!p || x < 0 || y < 0 || x >= p->width || y >= p->height) return 0;
    return p->argb[size_t(y) * size_t(p->width) + size_t(x)];
}

void WritePixel(Handle pixmap, int x, int y, uint32_t argb) {
    Pixmap* p = Find(pixmap);
    if (!p || x < 0 || y < 0 || x >= p->width || y >= p->height) return;
    p->argb[size_t(y) * size_t(p->width) + size_t(x)] = argb;
}

bool SavePixmapPng(Handle pixmap, const std::string& path, int compressionLevel) {
    const Pixmap* p = Find(pixmap);
    if (!p || path.empty()) return false;
    gfx::RgbaPixels rgba;
    rgba.width = p->width;
    rgba.height = p->height;
    rgba.bytes.resize(p->argb.size() * 4);
    uint8_t* out = rgba.bytes.data();
    // Each ARGB value is unpacked as red, green, blue, alpha, the byte order RgbaPixels holds.
    for (uint32_t v : p->argb) {
        *out++ = uint8_t(v >> 16);
        *out++ = uint8_t(v >> 8);
        *out++ = uint8_t(v);
        *out++ = uint8_t(v >> 24);
    }
    return gfx::WritePng(path, rgba, compressionLevel);
}

void FreePixmap(Handle pixmap) {
    // Only the slot is emptied, so freeing the same handle twice does nothing more.
    if (Find(pixmap)) Pixmaps()[size_t(pixmap)].reset();
}

}  // namespace platform
