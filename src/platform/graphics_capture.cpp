// Keeping a shrunk copy of presented frames (for GIFs of what was on screen).
// The copy is read from the back buffer at the present, after the frame is
// drawn and before it is shown. A frame exactly like the one the window shows
// is not drawn again (graphics_batch.cpp); when that one was kept, its copy
// stands for the new frame too, so keeping frames of a still screen costs
// neither drawing nor reading.
#include <algorithm>

#include "platform/graphics_internal.h"

namespace platform {

namespace {

struct KeptPresent {
    bool wanted = false;  // the next present keeps its frame
    int maxWidth = 0;
    int maxPixels = 0;
    bool shownKept = false;  // picture holds the frame the window shows
    bool ready = false;      // the last present that was asked kept one
    int width = 0, height = 0;
    std::vector<uint32_t> picture;
    std::vector<uint32_t> backBuffer;  // read-back space, kept between reads
};

KeptPresent& Kept() {
    static KeptPresent kept;
    return kept;
}

// The smallest whole factor that brings the picture within both limits.
int ShrinkFactor(int width, int height, int maxWidth, int maxPixels) {
    int factor = 1;
    while ((width / factor > maxWidth || (long long)(width / factor) * (height / factor) > maxPixels) &&
           factor < std::max(width, height)) {
        ++factor;
    }
    return factor;
}

// Reads the back buffer and averages each factor x factor block into one pixel.
bool ReadShrunk(KeptPresent& k) {
    const gfx::Display& s = gfx::Screen();
    const int w = s.pixelWidth, h = s.pixelHeight;
    if (w <= 0 || h <= 0) return false;
    k.backBuffer.resize(size_t(w) * size_t(h));
    if (!gfx::ReadDisplayPixels(0, 0, w, h, k.backBuffer.data())) return false;
    const int f = ShrinkFactor(w, h, std::max(k.maxWidth, 1), std::max(k.maxPixels, 1));
    k.width = std::max(w / f, 1);
    k.height = std::max(h / f, 1);
    k.picture.resize(size_t(k.width) * size_t(k.height));
    if (f == 1) {
        for (size_t i = 0; i < k.picture.size(); ++i) k.picture[i] = k.backBuffer[i] | 0xFF000000u;
        return true;
    }
    const uint32_t blockPixels = uint32_t(f * f);
    for (int y = 0; y < k.height; ++y) {
        for (int x = 0; x < k.width; ++x) {
            uint32_t red = 0, green = 0, blue = 0;
            for (int dy = 0; dy < f; ++dy) {
                const uint32_t* row = k.backBuffer.data() + size_t(y * f + dy) * size_t(w) + size_t(x * f);
                for (int dx = 0; dx < f; ++dx) {
                    red += row[dx] >> 16 & 255;
                    green += row[dx] >> 8 & 255;
                    blue += row[dx] & 255;
                }
            }
            const uint32_t half = blockPixels / 2;
            k.picture[size_t(y) * size_t(k.width) + size_t(x)] = 0xFF000000u | (red + half) / blockPixels << 16 |
                                                                  (green + half) / blockPixels << 8 |
                                                                  (blue + half) / blockPixels;
        }
    }
    return true;
}

}  // namespace

namespace gfx {

void BeforeFrameDraws() {
    const KeptPresent& k = Kept();
    // The window's frame has no copy: a repeat of it must be drawn to be read.
    if (k.wanted && !k.shownKept) ShowAgainNextFrame();
}

void AfterFrameDraws(bool drawn) {
    KeptPresent& k = Kept();
    if (drawn) k.shownKept = k.wanted && ReadShrunk(k);
    if (k.wanted) k.ready = k.shownKept;
    k.wanted = false;
}

void ForgetKeptPresent() {
    KeptPresent& k = Kept();
    k.wanted = k.shownKept = k.ready = false;
}

}  // namespace gfx

void KeepNextPresent(int maxWidth, int maxPixels) {
    KeptPresent& k = Kept();
    k.wanted = gfx::Screen().renderer != nullptr;
    k.maxWidth = maxWidth;
    k.maxPixels = maxPixels;
    k.ready = false;
}

bool TakeKeptPresent(std::vector<uint32_t>& argb, int& width, int& height) {
    KeptPresent& k = Kept();
    if (!k.ready) return false;
    k.ready = false;
    argb.assign(k.picture.begin(), k.picture.end());
    width = k.width;
    height = k.height;
    return true;
}

}  // namespace platform
