// Turned and scaled images on SDL's software renderer, drawn by our own span
// filler, the rows of a run of images shared between two threads.
//
// SDL's software renderer copies images drawn pixel for pixel quickly, but
// fills a turned one as two triangles, testing every pixel of each triangle's
// bounding box at a high cost per pixel, and blends a scaled one through its
// general scaling blitter. Here a turned or scaled, unfiltered image is filled
// straight into the window's surface: for each row, the pixels whose centres
// fall inside the image, each looked up in the frame (nearest pixel) and
// blended as SDL would. Everything else still goes through SDL.
//
// Runs of many turned images are shared with one helper thread, started at
// the first such run and stopped and joined when the display closes, so it
// never outlives the window it draws into. A plain renderer
// (Display::plainRenderer, see graphics_batch.cpp) never fills here: SDL
// draws every turned image and the helper never starts.
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/graphics_internal.h"

namespace platform::gfx {

namespace {

// x / 255 rounded down, exact for the products of two bytes.
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// The same for the two 16-bit halves of x at once (red and blue of a pixel
// spread over them): no carry crosses between the halves, since each holds
// at most 255 * 255.
inline uint32_t Div255Pair(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }

// How a source pixel (ARGB, already tinted) and its alpha sa (0..255) go onto
// a target pixel (XRGB); the target's top byte is kept.
template <int kBlend>
inline uint32_t Mix(uint32_t source, unsigned sa, uint32_t target) {
    if constexpr (kBlend == kBlendCopy) {  // an opaque picture in white at full alpha
        (void)sa;
        return (target & 0xFF000000u) | (source & 0x00FFFFFFu);
    }
    const uint32_t srb = source & 0x00FF00FFu, trb = target & 0x00FF00FFu;
    const unsigned sg = (source >> 8) & 0xFF, tg = (target >> 8) & 0xFF;
    uint32_t rb;
    unsigned g;
    if constexpr (kBlend == kBlendLight) {  // added in proportion to alpha
        rb = trb + Div255Pair(srb * sa);
        rb = (rb | ((rb & 0x01000100u) - ((rb & 0x01000100u) >> 8))) & 0x00FF00FFu;  // each half at most 255
        g = std::min(255u, tg + Div255(sg * sa));
    } else if constexpr (kBlend == kBlendShade) {
        // Multiplied where opaque, untouched where not; a bright colour at
        // low alpha lightens (the source is not weighed by its alpha), up to white.
        const unsigned keep = 255 - sa;
        const unsigned tr = trb >> 16, tb = trb & 0xFF;
        rb = std::min(255u, ((srb >> 16) + keep) * tr / 255) << 16 | std::min(255u, ((srb & 0xFF) + keep) * tb / 255);
        g = std::min(255u, (sg + keep) * tg / 255);
    } else {  // alpha, the source weighed by its alpha first; solid arrives with alpha 255
        rb = Div255Pair(srb * sa) + Div255Pair(trb * (255 - sa));
        g = Div255(sg * sa) + Div255(tg * (255 - sa));
    }
    return (target & 0xFF000000u) | rb | g << 8;
}

// The state's colour and alpha (0..255) on one pixel of the image: the
// tinted pixel, its alpha in the top byte.
inline uint32_t Tint(uint32_t texel, unsigned red, unsigned green, unsigned blue, unsigned alpha) {
    return Div255((texel >> 24) * alpha) << 24 | Div255(((texel >> 16) & 0xFF) * red) << 16 |
           Div255(((texel >> 8) & 0xFF) * green) << 8 | Div255((texel & 0xFF) * blue);
}

// Rounding down and up without a library call; for values well inside int's range.
inline int FloorOf(float value) {
    const int truncated = int(value);
    return truncated - (value < float(truncated) ? 1 : 0);
}
inline int CeilOf(float value) {
    const int truncated = int(value);
    return truncated + (value > float(truncated) ? 1 : 0);
}

// Narrows [first, last] to the x where atZero + step * x may lie in [0, size),
// with a pixel to spare on each side for rounding; the caller still checks.
// perStep is 1 / step, worked out once per image: this runs for every row.
void NarrowToInside(float atZero, float step, float perStep, float size, int& first, int& last) {
    if (std::fabs(step) < 1e-6f) {
        if (!(atZero >= -1 && atZero <= size + 1)) last = first - 1;
        return;
    }
    const float a = (0 - atZero) * perStep, b = (size - atZero) * perStep;
    const float low = std::min(a, b), high = std::max(a, b);
    if (!(high >= float(first) - 1 && low <= float(last) + 1)) {
        last = first - 1;
        return;
    }
    // Both within a pixel or two of [first, last] now, so they convert safely.
    first = std::max(first, FloorOf(std::max(low, float(first) - 2)) - 1);
    last = std::min(last, CeilOf(std::min(high, float(last) + 2)) + 1);
}

}  // namespace

bool CanFillTurnedImage(const Image& image) {
    return Screen().fillsTurnedImages && !image.pixels.empty() && HasFillTarget();
}

namespace {

// Frame coordinates in fixed point, kFraction bits below the point: the
// row loop steps them with integer adds.
constexpr int kFraction = 16;
// Rounded half away from zero, as llround does: a float times 2^16 and plus
// a half is exact in a double, so the truncation rounds it exactly.
inline int64_t ToFixed(float value) {
    const double scaled = double(value) * double(1 << kFraction);
    return int64_t(scaled + (scaled >= 0 ? 0.5 : -0.5));
}

// Where a row starts in the frame and how it steps; a pixel shows the frame
// when 0 <= u < uLimit and 0 <= v < vLimit.
struct RowStart {
    int64_t u, v, du, dv;
    uint64_t uLimit, vLimit;
};

// How a frame's pixels are coloured on their way to the screen: tinted by
// the state's colour; as they are (the colour is white); or, for a picture
// whose pixels are all white (a text's) drawn with alpha, through a table.
enum class Texels { Tinted, AsTheyAre, Coverage };

// For a white picture drawn with alpha: what each of its 256 alphas puts on
// the screen. Worked out once per image, it leaves a pixel two multiplies
// where tinting and blending take eight; the results are the same.
struct CoverageTable {
    uint32_t sourceRB[256];  // the tinted colour weighed by its alpha, red and blue
    uint32_t sourceG[256];
    uint32_t keep[256];      // how much of the screen stays, 255 - alpha
};

struct Paint {
    FillColour colour;
    CoverageTable coverage;  // for Texels::Coverage only
};

void BuildCoverage(Paint& paint) {
    const FillColour& c = paint.colour;
    const uint32_t rb = c.red << 16 | c.blue;
    for (unsigned a = 0; a < 256; ++a) {
        const unsigned sa = Div255(a * c.alpha);
        paint.coverage.sourceRB[a] = Div255Pair(rb * sa);
        paint.coverage.sourceG[a] = Div255(c.green * sa);
        paint.coverage.keep[a] = 255 - sa;
    }
}

// One pixel of the frame onto one of the screen; the cut-out of a masked
// image (alpha 0) leaves the screen as it is.
template <int kBlend, Texels kTexels>
inline void Put(uint32_t& pixel, uint32_t texel, const Paint& paint) {
    const unsigned a = texel >> 24;
    if constexpr (kTexels == Texels::Coverage) {
        // No test: a text's clear and solid pixels come in no pattern a
        // branch could guess, and where the picture is clear the table
        // leaves the screen's pixel exactly as it was.
        const unsigned keep = paint.coverage.keep[a];
        const uint32_t rb = paint.coverage.sourceRB[a] + Div255Pair((pixel & 0x00FF00FFu) * keep);
        const uint32_t g = paint.coverage.sourceG[a] + Div255(((pixel >> 8) & 0xFF) * keep);
        pixel = (pixel & 0xFF000000u) | rb | g << 8;
        return;
    }
    if (a == 0) return;
    if constexpr (kTexels == Texels::AsTheyAre && kBlend == kBlendAlpha) {
        // A solid pixel of a sprite drawn at full alpha covers the screen's:
        // what the blend would work out, without the arithmetic.
        if (a == 255 && paint.colour.alpha == 255) {
            pixel = (pixel & 0xFF000000u) | (texel & 0x00FFFFFFu);
            return;
        }
    }
    if constexpr (kTexels == Texels::AsTheyAre) {
        pixel = Mix<kBlend>(texel, Div255(a * paint.colour.alpha), pixel);
    } else {
        const FillColour& c = paint.colour;
        const uint32_t tinted = Tint(texel, c.red, c.green, c.blue, c.alpha);
        pixel = Mix<kBlend>(tinted, tinted >> 24, pixel);
    }
}

// Fills pixels first..last of one row: each looks up its frame pixel
// (nearest) and puts it on the screen. u and v step evenly along the row, so
// the pixels that show the frame are one unbroken run: its ends are found
// first, and the pixels between need no test.
template <int kBlend, Texels kTexels>
void FillRow(uint32_t* row, int first, int last, RowStart at, const uint32_t* origin, size_t pitch,
             const Paint& paint) {
    auto inside = [&at](int64_t u, int64_t v) { return uint64_t(u) < at.uLimit && uint64_t(v) < at.vLimit; };
    int64_t u = at.u, v = at.v;
    for (; first <= last && !inside(u, v); ++first) u += at.du, v += at.dv;
    if (first > last) return;
    for (int64_t steps = last - first; !inside(u + steps * at.du, v + steps * at.dv); --steps) --last;
    if (at.dv == 0) {
        // An upright image: the whole row reads one row of the frame.
        const uint32_t* texels = origin + size_t(v >> kFraction) * pitch;
        for (int x = first; x <= last; ++x, u += at.du) {
            Put<kBlend, kTexels>(row[x], texels[size_t(u >> kFraction)], paint);
        }
        return;
    }
    for (int x = first; x <= last; ++x, u += at.du, v += at.dv) {
        Put<kBlend, kTexels>(row[x], origin[size_t(v >> kFraction) * pitch + size_t(u >> kFraction)], paint);
    }
}

using RowFill = void (*)(uint32_t*, int, int, RowStart, const uint32_t*, size_t, const Paint&);

// The row filler for an image and colour; builds the coverage table when it is used.
RowFill RowFillFor(const Image& image, Paint& paint) {
    const FillColour& c = paint.colour;
    const bool white = c.red == 255 && c.green == 255 && c.blue == 255;
    switch (c.blend) {
        case kBlendCopy: return FillRow<kBlendCopy, Texels::AsTheyAre>;
        case kBlendLight:
            return white ? FillRow<kBlendLight, Texels::AsTheyAre> : FillRow<kBlendLight, Texels::Tinted>;
        case kBlendShade:
            return white ? FillRow<kBlendShade, Texels::AsTheyAre> : FillRow<kBlendShade, Texels::Tinted>;
        default:
            if (image.whiteTexels) {
                BuildCoverage(paint);
                return FillRow<kBlendAlpha, Texels::Coverage>;
            }
            return white ? FillRow<kBlendAlpha, Texels::AsTheyAre> : FillRow<kBlendAlpha, Texels::Tinted>;
    }
}

// Fills the rows of one image whose parity is given (0 even, 1 odd), or
// every row when parity is negative, into a locked surface.
void FillRows(const FillTarget& surface, const FillWork& work, int parity) {
    const Image& image = *work.image;
    const ImageSpan& span = work.span;
    // From a pixel centre back to the frame: solve corner + u * across + v * down.
    const float ax = span.across.x, ay = span.across.y, dx = span.down.x, dy = span.down.y;
    const float determinant = ax * dy - ay * dx;
    if (!(std::fabs(determinant) > 1e-12f)) return;  // no area: nothing shows
    const float iux = dy / determinant, iuy = -dx / determinant;
    const float ivx = -ay / determinant, ivy = ax / determinant;

    const float wx = ax * span.width, wy = ay * span.width, hx = dx * span.height, hy = dy * span.height;
    float minX = span.corner.x, maxX = minX, minY = span.corner.y, maxY = minY;
    for (const Point& p : {Point{span.corner.x + wx, span.corner.y + wy},
                                Point{span.corner.x + hx, span.corner.y + hy},
                                Point{span.corner.x + wx + hx, span.corner.y + wy + hy}}) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    int y0 = std::max(surface.clipY, int(std::floor(minY)));
    const int y1 = std::min(surface.clipY + surface.clipHeight - 1, int(std::ceil(maxY)));
    const int x0 = std::max(surface.clipX, int(std::floor(minX)));
    const int x1 = std::min(surface.clipX + surface.clipWidth - 1, int(std::ceil(maxX)));
    if (y0 > y1 || x0 > x1) return;
    int rowStep = 1;
    if (parity >= 0) {
        if ((y0 & 1) != parity) ++y0;
        rowStep = 2;
    }

    Paint paint{work.colour, {}};
    const RowFill fill = RowFillFor(image, paint);
    const int frameX = work.frame % image.columns * (image.width + 1) + 1;
    const int frameY = work.frame / image.columns * (image.height + 1) + 1;
    const size_t pitch = size_t(image.textureWidth);
    const uint32_t* origin = image.pixels.data() + size_t(frameY + int(span.top)) * pitch + size_t(frameX + int(span.left));
    const float width = span.width, height = span.height;
    const uint64_t uLimit = uint64_t(width) << kFraction, vLimit = uint64_t(height) << kFraction;
    const int64_t du = ToFixed(iux), dv = ToFixed(ivx);
    const float perIux = iux != 0 ? 1 / iux : 0, perIvx = ivx != 0 ? 1 / ivx : 0;
    for (int y = y0; y <= y1; y += rowStep) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) + size_t(y) * size_t(surface.pitch));
        const float cy = float(y) + 0.5f - span.corner.y;
        // u and v grow by iux and ivx from pixel to pixel of the row; only
        // the pixels where both may lie inside the frame are visited.
        const float uAtZero = (0.5f - span.corner.x) * iux + cy * iuy;
        const float vAtZero = (0.5f - span.corner.x) * ivx + cy * ivy;
        int first = x0, last = x1;
        NarrowToInside(uAtZero, iux, perIux, width, first, last);
        NarrowToInside(vAtZero, ivx, perIvx, height, first, last);
        if (first > last) continue;
        const RowStart start{ToFixed(uAtZero + float(first) * iux), ToFixed(vAtZero + float(first) * ivx), du, dv,
                             uLimit, vLimit};
        fill(row, first, last, start, origin, pitch, paint);
    }
}

// A second thread that fills the odd rows of a run of images while the
// drawing thread fills the even ones. Every pixel is written by one thread
// only, in the run's order, so the picture is the one a single thread makes.
class RowHelper {
public:
    RowHelper() : thread_([this] { Run(); }) {}

    ~RowHelper() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void Fill(const FillTarget& surface, const FillWork* works, size_t count) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            surface_ = surface;
            works_ = works;
            count_ = count;
            ++posted_;
        }
        changed_.notify_all();
        for (size_t i = 0; i < count; ++i) FillRows(surface, works[i], 0);
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return done_ == posted_; });
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || done_ != posted_; });
            if (stopping_) return;
            lock.unlock();
            for (size_t i = 0; i < count_; ++i) FillRows(surface_, works_[i], 1);
            lock.lock();
            done_ = posted_;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    FillTarget surface_{};
    const FillWork* works_ = nullptr;
    size_t count_ = 0;
    uint64_t posted_ = 0, done_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything it reads is set
};

// The helper while a display is open; none on a one-core machine.
std::unique_ptr<RowHelper>& Helper() {
    static std::unique_ptr<RowHelper> helper;
    return helper;
}

RowHelper* StartedHelper() {
    if (!Helper() && std::thread::hardware_concurrency() >= 2) Helper() = std::make_unique<RowHelper>();
    return Helper().get();
}

// Below this many images a run is filled by one thread: handing it over
// would cost more than it saves.
constexpr size_t kSharedRun = 16;

}  // namespace

void FillTurnedImagesNow(const FillWork* works, size_t count) {
    FillTarget surface;
    if (count == 0 || !BorrowFillTarget(surface)) return;
    ShortcutCounts().turnedImagesFilled += count;
    RowHelper* helper = count >= kSharedRun ? StartedHelper() : nullptr;
    if (helper) {
        helper->Fill(surface, works, count);
    } else {
        for (size_t i = 0; i < count; ++i) FillRows(surface, works[i], -1);
    }
    ReturnFillTarget();
}

void StopFillHelper() { Helper().reset(); }

}  // namespace platform::gfx
