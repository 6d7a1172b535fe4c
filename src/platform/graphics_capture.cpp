// Keeping a shrunk copy of presented frames (for GIFs of what was on screen).
// The copy is read from the back buffer at the present, after the frame is
// drawn and before it is shown. A frame exactly like the one the window shows
// is not drawn again (graphics_batch.cpp); when that one was kept, its copy
// stands for the new frame too, so keeping frames of a still screen costs
// neither drawing nor reading.
#include <algorithm>
#include <cmath>

#include "platform/graphics_internal.h"

namespace platform {

namespace {

// How the pixels of one source line spread over the pixels of a shorter
// line: each output pixel is the average of the span of source pixels it
// covers, the pixels at either end of the span counted by their share.
struct Spread {
    int from = 0, to = 0;           // the sizes it was made for
    std::vector<int> first, count;  // per output pixel: its source pixels
    std::vector<int> start;         // per output pixel: where its weights start
    std::vector<float> weights;
};

struct KeptPresent {
    bool wanted = false;  // the next present keeps its frame
    int maxWidth = 0;
    int maxPixels = 0;
    bool shownKept = false;  // picture holds the frame the window shows
    bool ready = false;      // the last present that was asked kept one
    int width = 0, height = 0;
    std::vector<uint32_t> picture;
    std::vector<uint32_t> backBuffer;  // read-back space, kept between reads
    Spread across, down;
    std::vector<float> line;  // one shrunk line's sums
};

KeptPresent& Kept() {
    static KeptPresent kept;
    return kept;
}

void MakeSpread(Spread& spread, int from, int to) {
    if (spread.from == from && spread.to == to) return;
    spread = Spread{};
    spread.from = from;
    spread.to = to;
    const double ratio = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double begin = i * ratio, end = (i + 1) * ratio;
        const int firstPixel = int(begin);
        const int lastPixel = std::min(from - 1, int(std::ceil(end)) - 1);
        spread.first.push_back(firstPixel);
        spread.count.push_back(lastPixel - firstPixel + 1);
        spread.start.push_back(int(spread.weights.size()));
        for (int p = firstPixel; p <= lastPixel; ++p) {
            const double covered = std::min(end, double(p + 1)) - std::max(begin, double(p));
            spread.weights.push_back(float(covered / ratio));
        }
    }
}

// Half the size both ways (a GIF of the 640x480 display): each output pixel
// the rounded mean of its four, as the general path below works it out
// (its weights are then quarters, exact in a float), with whole numbers.
void HalveInto(const std::vector<uint32_t>& from, int width, std::vector<uint32_t>& to, int toWidth, int toHeight) {
    for (int y = 0; y < toHeight; ++y) {
        const uint32_t* top = from.data() + size_t(2 * y) * size_t(width);
        const uint32_t* bottom = top + width;
        uint32_t* out = to.data() + size_t(y) * size_t(toWidth);
        for (int x = 0; x < toWidth; ++x) {
            const uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
            // Red and blue side by side, then green: no sum overflows its field.
            const uint32_t rb = (a & 0xFF00FFu) + (b & 0xFF00FFu) + (c & 0xFF00FFu) + (d & 0xFF00FFu) + 0x020002u;
            const uint32_t g = (a & 0xFF00u) + (b & 0xFF00u) + (c & 0xFF00u) + (d & 0xFF00u) + 0x0200u;
            out[x] = 0xFF000000u | (rb >> 2 & 0xFF00FFu) | (g >> 2 & 0xFF00u);
        }
    }
}

// Reads the back buffer and shrinks it within both limits, keeping its shape.
bool ReadShrunk(KeptPresent& k) {
    const gfx::Display& s = gfx::Screen();
    const int w = s.pixelWidth, h = s.pixelHeight;
    if (w <= 0 || h <= 0) return false;
    k.backBuffer.resize(size_t(w) * size_t(h));
    if (!gfx::ReadDisplayPixels(0, 0, w, h, k.backBuffer.data())) return false;
    const double scale = std::min({1.0, double(std::max(k.maxWidth, 1)) / w,
                                   std::sqrt(double(std::max(k.maxPixels, 1)) / (double(w) * h))});
    k.width = std::clamp(int(w * scale + 1e-6), 1, w);
    k.height = std::clamp(int(h * scale + 1e-6), 1, h);
    k.picture.resize(size_t(k.width) * size_t(k.height));
    if (k.width == w && k.height == h) {
        for (size_t i = 0; i < k.picture.size(); ++i) k.picture[i] = k.backBuffer[i] | 0xFF000000u;
        return true;
    }
    if (k.width * 2 == w && k.height * 2 == h) {
        HalveInto(k.backBuffer, w, k.picture, k.width, k.height);
        return true;
    }
    MakeSpread(k.across, w, k.width);
    MakeSpread(k.down, h, k.height);
    // Down first, into one line of sums, then across.
    std::vector<float>& line = k.line;
    line.resize(size_t(w) * 3);
    for (int y = 0; y < k.height; ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        for (int t = 0; t < k.down.count[size_t(y)]; ++t) {
            const float weight = k.down.weights[size_t(k.down.start[size_t(y)] + t)];
            const uint32_t* row = k.backBuffer.data() + size_t(k.down.first[size_t(y)] + t) * size_t(w);
            for (int x = 0; x < w; ++x) {
                line[size_t(x) * 3] += weight * float(row[x] >> 16 & 255);
                line[size_t(x) * 3 + 1] += weight * float(row[x] >> 8 & 255);
                line[size_t(x) * 3 + 2] += weight * float(row[x] & 255);
            }
        }
        uint32_t* out = k.picture.data() + size_t(y) * size_t(k.width);
        for (int x = 0; x < k.width; ++x) {
            float red = 0, green = 0, blue = 0;
            const size_t first = size_t(k.across.first[size_t(x)]);
            for (int t = 0; t < k.across.count[size_t(x)]; ++t) {
                const float weight = k.across.weights[size_t(k.across.start[size_t(x)] + t)];
                red += weight * line[(first + size_t(t)) * 3];
                green += weight * line[(first + size_t(t)) * 3 + 1];
                blue += weight * line[(first + size_t(t)) * 3 + 2];
            }
            const auto channel = [](float v) { return uint32_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
            out[x] = 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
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
    k.wanted = DisplayIsOpen();
    // A copy made within other limits does not stand for the frame.
    if (maxWidth != k.maxWidth || maxPixels != k.maxPixels) k.shownKept = false;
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
