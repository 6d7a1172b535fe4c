// Keeping a shrunk copy of presented frames (for GIFs of what was on screen).
// The copy is read from the back buffer at the present, after the frame is
// drawn and before it is shown. A frame exactly like the one the window shows
// is not drawn again (graphics_batch.cpp); when that one was kept, its copy
// stands for the new frame too, so keeping frames of a still screen costs
// neither drawing nor reading. Where the renderer can, a copy that may come
// late is read without waiting for the GPU and shrunk when it has come.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/graphics_internal.h"

namespace platform {

namespace {

// How the pixels of one source line spread over the pixels of a shorter
// line: each output pixel is the average of the span of source pixels it
// covers, the pixels at either end of the span counted by their share. The
// shares are whole numbers over one denominator (to 800 pixels from 320:
// 2, 2 and 1 fifths), so the sums are exact and cheap.
struct Spread {
    int from = 0, to = 0;           // the sizes it was made for
    uint32_t whole = 1;             // the denominator: the weights of a pixel add up to it
    std::vector<int> first, count;  // per output pixel: its source pixels
    std::vector<int> start;         // per output pixel: where its weights start
    std::vector<uint32_t> weights;
};

struct KeptPresent {
    bool wanted = false;  // the next present keeps its frame
    int maxWidth = 0;
    int maxPixels = 0;
    bool shownKept = false;  // picture holds the frame the window shows
    bool ready = false;      // the last present that was asked kept one
    bool late = false;       // the copy asked for may come some presents later
    bool onItsWay = false;   // a read started without waiting has not come yet
    bool drawnSinceRead = false;  // the window shows a newer frame than the one on its way
    int width = 0, height = 0;
    std::vector<uint32_t> picture;
    std::vector<uint32_t> backBuffer;  // read-back space, kept between reads
    Spread across, down;
    std::vector<uint32_t> line;  // one shrunk line's sums
    // The seams' stand-in for a late read: the frame, and presents to wait.
    int heldPresents = 0, heldWidth = 0, heldHeight = 0;
    std::vector<uint32_t> held;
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
    // In units of 1 / to of a source pixel every span starts and ends on a
    // multiple of the sizes' common divisor.
    const int common = std::gcd(from, to);
    spread.whole = uint32_t(from / common);
    for (int i = 0; i < to; ++i) {
        const long long begin = (long long)i * from, end = (long long)(i + 1) * from;
        const int firstPixel = int(begin / to);
        const int lastPixel = std::min(from - 1, int((end + to - 1) / to) - 1);
        spread.first.push_back(firstPixel);
        spread.count.push_back(lastPixel - firstPixel + 1);
        spread.start.push_back(int(spread.weights.size()));
        for (int p = firstPixel; p <= lastPixel; ++p) {
            const long long covered = std::min(end, (long long)(p + 1) * to) - std::max(begin, (long long)p * to);
            spread.weights.push_back(uint32_t(covered / common));
        }
    }
}

// Shrinks the w x h frame in backBuffer within both limits, keeping its shape.
void Shrink(KeptPresent& k, int w, int h) {
    const double scale = std::min({1.0, double(std::max(k.maxWidth, 1)) / w,
                                   std::sqrt(double(std::max(k.maxPixels, 1)) / (double(w) * h))});
    k.width = std::clamp(int(w * scale + 1e-6), 1, w);
    k.height = std::clamp(int(h * scale + 1e-6), 1, h);
    k.picture.resize(size_t(k.width) * size_t(k.height));
    if (k.width == w && k.height == h) {
        for (size_t i = 0; i < k.picture.size(); ++i) k.picture[i] = k.backBuffer[i] | 0xFF000000u;
        return;
    }
    MakeSpread(k.across, w, k.width);
    MakeSpread(k.down, h, k.height);
    // Down first, into one line of sums, then across; each output pixel is
    // its sum over both denominators, rounded.
    std::vector<uint32_t>& line = k.line;
    line.resize(size_t(w) * 3);
    const uint64_t whole = uint64_t(k.across.whole) * k.down.whole;
    for (int y = 0; y < k.height; ++y) {
        std::fill(line.begin(), line.end(), 0u);
        for (int t = 0; t < k.down.count[size_t(y)]; ++t) {
            const uint32_t weight = k.down.weights[size_t(k.down.start[size_t(y)] + t)];
            const uint32_t* row = k.backBuffer.data() + size_t(k.down.first[size_t(y)] + t) * size_t(w);
            for (int x = 0; x < w; ++x) {
                line[size_t(x) * 3] += weight * (row[x] >> 16 & 255);
                line[size_t(x) * 3 + 1] += weight * (row[x] >> 8 & 255);
                line[size_t(x) * 3 + 2] += weight * (row[x] & 255);
            }
        }
        uint32_t* out = k.picture.data() + size_t(y) * size_t(k.width);
        for (int x = 0; x < k.width; ++x) {
            uint64_t red = 0, green = 0, blue = 0;
            const size_t first = size_t(k.across.first[size_t(x)]);
            for (int t = 0; t < k.across.count[size_t(x)]; ++t) {
                const uint64_t weight = k.across.weights[size_t(k.across.start[size_t(x)] + t)];
                red += weight * line[(first + size_t(t)) * 3];
                green += weight * line[(first + size_t(t)) * 3 + 1];
                blue += weight * line[(first + size_t(t)) * 3 + 2];
            }
            const auto channel = [whole](uint64_t sum) { return uint32_t((sum + whole / 2) / whole); };
            out[x] = 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
        }
    }
}

// Reads the back buffer now and shrinks it.
bool ReadShrunk(KeptPresent& k) {
    const gfx::Display& s = gfx::Screen();
    const int w = s.pixelWidth, h = s.pixelHeight;
    if (w <= 0 || h <= 0) return false;
    k.backBuffer.resize(size_t(w) * size_t(h));
    if (!gfx::ReadDisplayPixels(0, 0, w, h, k.backBuffer.data())) return false;
    Shrink(k, w, h);
    return true;
}

// A read that may come late: the back-end's, or the seams' stand-in.
bool StartLateRead(KeptPresent& k) {
    if (seams::lateReadPresents <= 0) return gfx::StartDisplayRead();
    const gfx::Display& s = gfx::Screen();
    k.heldWidth = s.pixelWidth;
    k.heldHeight = s.pixelHeight;
    if (k.heldWidth <= 0 || k.heldHeight <= 0) return false;
    k.held.resize(size_t(k.heldWidth) * size_t(k.heldHeight));
    k.heldPresents = seams::lateReadPresents;
    return gfx::ReadDisplayPixels(0, 0, k.heldWidth, k.heldHeight, k.held.data());
}

gfx::DisplayRead FinishLateRead(KeptPresent& k, int& w, int& h) {
    if (seams::lateReadPresents <= 0) return gfx::FinishDisplayRead(k.backBuffer, w, h);
    if (k.heldPresents > 0) return gfx::DisplayRead::OnItsWay;
    k.backBuffer = k.held;
    w = k.heldWidth;
    h = k.heldHeight;
    return gfx::DisplayRead::Done;
}

// Takes the read on its way if it has come.
void CollectLateRead(KeptPresent& k) {
    if (!k.onItsWay) return;
    int w = 0, h = 0;
    const gfx::DisplayRead read = FinishLateRead(k, w, h);
    if (read == gfx::DisplayRead::OnItsWay) return;
    k.onItsWay = false;
    if (read == gfx::DisplayRead::Lost || w <= 0 || h <= 0) return;
    Shrink(k, w, h);
    k.ready = true;
    k.shownKept = !k.drawnSinceRead;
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
    if (drawn) k.drawnSinceRead = true;
    if (k.heldPresents > 0) --k.heldPresents;
    if (drawn && k.wanted && k.late && !k.onItsWay && StartLateRead(k)) {
        k.onItsWay = true;
        k.drawnSinceRead = false;
        k.shownKept = false;
        k.wanted = false;
        return;
    }
    if (drawn) k.shownKept = k.wanted && ReadShrunk(k);
    if (k.wanted) k.ready = k.shownKept;
    k.wanted = false;
}

void ForgetKeptPresent() {
    KeptPresent& k = Kept();
    if (k.onItsWay) gfx::DropDisplayRead();
    k.wanted = k.shownKept = k.ready = k.onItsWay = false;
}

}  // namespace gfx

void KeepNextPresent(int maxWidth, int maxPixels) {
    KeptPresent& k = Kept();
    // A copy still on its way was asked for an earlier frame: this ask wins.
    if (k.onItsWay) gfx::DropDisplayRead();
    k.onItsWay = false;
    k.wanted = DisplayIsOpen();
    k.late = false;
    // A copy made within other limits does not stand for the frame.
    if (maxWidth != k.maxWidth || maxPixels != k.maxPixels) k.shownKept = false;
    k.maxWidth = maxWidth;
    k.maxPixels = maxPixels;
    k.ready = false;
}

void KeepNextPresentLate(int maxWidth, int maxPixels) {
    KeepNextPresent(maxWidth, maxPixels);
    Kept().late = true;
}

bool KeptPresentOnItsWay() {
    KeptPresent& k = Kept();
    CollectLateRead(k);
    return k.onItsWay;
}

bool TakeKeptPresent(std::vector<uint32_t>& argb, int& width, int& height) {
    KeptPresent& k = Kept();
    CollectLateRead(k);
    if (!k.ready) return false;
    k.ready = false;
    argb.assign(k.picture.begin(), k.picture.end());
    width = k.width;
    height = k.height;
    return true;
}

}  // namespace platform
