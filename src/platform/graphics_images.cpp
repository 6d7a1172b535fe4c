// Images and strips: PNG to frames on one texture, with each frame's opacity
// kept on the CPU for the collision test.
#include <algorithm>
#include <cmath>

#include "platform/graphics_internal.h"
#include "platform/graphics_png_io.h"

namespace platform {

namespace gfx {

namespace {

// Index = handle. Slots are never reused, so an old handle stays harmless.
std::vector<std::unique_ptr<Image>>& Images() {
    static std::vector<std::unique_ptr<Image>> images(1);
    return images;
}

void Destroy(Image& image) {
    if (image.texture) {
        ForgetTexture(image.texture);
        DestroyTexture(image.texture);
        image.texture = nullptr;
    }
}

// With a renderer, or as shapes alone while that is asked for.
bool CanLoadImages() { return DisplayIsOpen() || Screen().shapesOnly; }

uint32_t ToArgb(const uint8_t* rgba) {
    return (uint32_t(rgba[3]) << 24) | (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
}

// Lays the frames out in a near-square grid with a transparent one-pixel
// gutter, builds the texture and registers the image.
Handle Register(int width, int height, const std::vector<std::vector<uint32_t>>& frames, int flags) {
    if (!CanLoadImages() || width <= 0 || height <= 0 || frames.empty()) return 0;
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    image->frames = int(frames.size());
    image->flags = flags;
    image->columns = std::max(1, int(std::ceil(std::sqrt(double(frames.size())))));
    int rows = (image->frames + image->columns - 1) / image->columns;
    image->textureWidth = image->columns * (width + 1) + 1;
    image->textureHeight = rows * (height + 1) + 1;
    const int maxSide = MaxTextureSide();
    if (maxSide > 0 && (image->textureWidth > maxSide || image->textureHeight > maxSide)) {
        return 0;
    }
    std::vector<uint32_t> sheet(size_t(image->textureWidth) * size_t(image->textureHeight), 0);
    image->masks.resize(frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        int ox = int(f) % image->columns * (width + 1) + 1;
        int oy = int(f) / image->columns * (height + 1) + 1;
        std::vector<uint8_t>& mask = image->masks[f];
        mask.resize(size_t(width) * size_t(height));
        bool opaque = !(flags & kImageDynamic);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t p = frames[f][size_t(y) * size_t(width) + size_t(x)];
                sheet[size_t(oy + y) * size_t(image->textureWidth) + size_t(ox + x)] = p;
                mask[size_t(y) * size_t(width) + size_t(x)] = (p >> 24) != 0;
                opaque = opaque && (p >> 24) == 0xFF;
            }
        }
        image->opaque.push_back(opaque);
    }
    if (DisplayIsOpen()) {
        image->texture = MakeTexture(image->textureWidth, image->textureHeight, sheet.data(),
                                     (flags & kImageFiltered) != 0);
        if (!image->texture) return 0;
    }
    // Dynamic images change after loading: they keep neither outlines nor pixels.
    if (!(flags & kImageDynamic)) {
        // A filtered frame's edge pixels blend into their neighbours.
        const int grow = (flags & kImageFiltered) ? 1 : 0;
        for (const std::vector<uint8_t>& mask : image->masks) image->outlines.push_back(OutlineOf(mask, width, height, grow));
        if (Screen().fillsTurnedImages) image->pixels = std::move(sheet);
    }
    Images().push_back(std::move(image));
    return Handle(Images().size() - 1);
}

// Cuts cells out of a decoded picture. Cells past the picture's end come out
// transparent rather than failing the whole strip.
std::vector<std::vector<uint32_t>> CutCells(const RgbaPixels& png, int cellWidth, int cellHeight,
                                            int firstCell, int cellCount, bool masked) {
    int perRow = png.width / cellWidth;
    int perColumn = png.height / cellHeight;
    std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(cellCount));
    for (int i = 0; i < cellCount; ++i) {
        std::vector<uint32_t>& cell = cells[size_t(i)];
        cell.assign(size_t(cellWidth) * size_t(cellHeight), 0);
        int index = firstCell + i;
        if (index < 0 || perRow <= 0 || index / perRow >= perColumn) continue;
        int ox = index % perRow * cellWidth, oy = index / perRow * cellHeight;
        for (int y = 0; y < cellHeight; ++y) {
            const uint8_t* src = png.bytes.data() + (size_t(oy + y) * size_t(png.width) + size_t(ox)) * 4;
            for (int x = 0; x < cellWidth; ++x, src += 4) {
                // Masked: pure black and fully transparent pixels both vanish.
                bool clear = masked && (src[3] == 0 || (src[0] == 0 && src[1] == 0 && src[2] == 0));
                cell[size_t(y) * size_t(cellWidth) + size_t(x)] = clear ? 0 : ToArgb(src);
            }
        }
    }
    return cells;
}

}  // namespace

Outline OutlineOf(const std::vector<uint8_t>& mask, int w, int h, int grow) {
    int left = w, right = 0, top = h, bottom = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!mask[size_t(y) * size_t(w) + size_t(x)]) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    Outline o;
    if (left >= right) return o;  // nothing shows
    o.empty = false;
    o.left = float(std::max(0, left - grow));
    o.top = float(std::max(0, top - grow));
    o.right = float(std::min(w, right + grow));
    o.bottom = float(std::min(h, bottom + grow));
    return o;
}

Image* FindImage(Handle image) {
    auto& images = Images();
    if (image <= 0 || size_t(image) >= images.size()) return nullptr;
    return images[size_t(image)].get();
}

void FreeAllImages() {
    for (auto& image : Images()) {
        if (image) Destroy(*image);
        image.reset();
    }
}

}  // namespace gfx

void LoadShapesWithoutDisplay(bool on) { gfx::Screen().shapesOnly = on; }

Handle LoadImage(const std::string& path, int flags) {
    gfx::RgbaPixels png;
    if (!gfx::CanLoadImages() || !gfx::ReadPng(path, png)) return 0;
    return gfx::Register(png.width, png.height,
                         gfx::CutCells(png, png.width, png.height, 0, 1, (flags & kImageMasked) != 0), flags);
}

Handle LoadImageStrip(const std::string& path, int cellWidth, int cellHeight, int firstCell, int cellCount,
                      int flags) {
    if (cellWidth <= 0 || cellHeight <= 0 || cellCount <= 0 || firstCell < 0) return 0;
    gfx::RgbaPixels png;
    if (!gfx::CanLoadImages() || !gfx::ReadPng(path, png)) return 0;
    if (cellWidth > png.width || cellHeight > png.height) return 0;
    return gfx::Register(cellWidth, cellHeight,
                         gfx::CutCells(png, cellWidth, cellHeight, firstCell, cellCount, (flags & kImageMasked) != 0),
                         flags);
}

Handle CreateImage(int width, int height, int frames, int flags) {
    // Sizes past what any texture holds are refused before anything is allocated.
    if (width <= 0 || height <= 0 || frames <= 0 || width > 16384 || height > 16384 ||
        (long long)width * height * frames > (1LL << 26)) {
        return 0;
    }
    std::vector<std::vector<uint32_t>> empty(size_t(frames), std::vector<uint32_t>(size_t(width) * size_t(height), 0));
    return gfx::Register(width, height, empty, flags);
}

void GrabBackBuffer(Handle image) {
    gfx::Image* img = gfx::FindImage(image);
    gfx::Display& s = gfx::Screen();
    if (!img || !img->texture || !DisplayIsOpen()) return;
    int w = std::min(img->width, s.pixelWidth), h = std::min(img->height, s.pixelHeight);
    std::vector<uint32_t> pixels(size_t(std::max(w, 0)) * size_t(std::max(h, 0)));
    if (!gfx::ReadDisplayPixels(0, 0, w, h, pixels.data())) return;
    // The picture on screen is opaque whatever the back buffer's alpha says.
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    gfx::ForgetTexture(img->texture);
    gfx::UpdateTexture(img->texture, 1, 1, w, h, pixels.data());
    gfx::TextureChanged(img->texture);
    std::vector<uint8_t>& mask = img->masks[0];
    for (int y = 0; y < h; ++y) std::fill_n(mask.begin() + ptrdiff_t(y) * img->width, w, uint8_t(1));
    // A grab that filled the whole frame left no transparent pixel in it.
    if (w == img->width && h == img->height) img->opaque[0] = true;
}

int ImageWidth(Handle image) {
    const gfx::Image* img = gfx::FindImage(image);
    return img ? img->width : 0;
}

int ImageHeight(Handle image) {
    const gfx::Image* img = gfx::FindImage(image);
    return img ? img->height : 0;
}

int ImageFrames(Handle image) {
    const gfx::Image* img = gfx::FindImage(image);
    return img ? img->frames : 0;
}

void FreeImage(Handle image) {
    gfx::Image* img = gfx::FindImage(image);
    if (!img) return;
    gfx::Destroy(*img);
    gfx::Images()[size_t(image)].reset();
}

}  // namespace platform
