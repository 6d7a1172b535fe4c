// Turned images on SDL's software renderer, drawn by our own span filler,
// the rows of a run of images shared between two threads.
//
// SDL's software renderer copies upright images quickly, but fills a turned
// one as two triangles, testing every pixel of each triangle's bounding box
// at a high cost per pixel; a small turned sprite costs it several times the
// pixels it shows. Here a turned, unfiltered image is filled straight into
// the window's surface: for each row, the pixels whose centres fall inside
// the image, each looked up in the frame (nearest pixel) and blended as SDL
// would. Everything else still goes through SDL.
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

// Narrows [first, last] to the x where atZero + step * x may lie in [0, size),
// with a pixel to spare on each side for rounding; the caller still checks.
void NarrowToInside(float atZero, float step, float size, int& first, int& last) {
    if (std::fabs(step) < 1e-6f) {
        if (!(atZero >= -1 && atZero <= size + 1)) last = first - 1;
        return;
    }
    const float a = (0 - atZero) / step, b = (size - atZero) / step;
    const float low = std::min(a, b), high = std::max(a, b);
    if (!(high >= float(first) - 1 && low <= float(last) + 1)) {
        last = first - 1;
        return;
    }
    first = std::max(first, int(std::floor(low)) - 1);
    last = std::min(last, int(std::ceil(high)) + 1);
}

// The surface SDL's software renderer draws on, when it is a plain 32-bit
// XRGB one we can write to; null otherwise.
SDL_Surface* TargetSurface() {
    const Display& s = Screen();
    if (!s.window || !s.renderer || SDL_GetRenderTarget(s.renderer)) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(s.window);
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00FF0000u ||
        surface->format->Gmask != 0x0000FF00u || surface->format->Bmask != 0x000000FFu) {
        return nullptr;
    }
    return surface;
}

}  // namespace

bool CanFillTurnedImage(const Image& image) {
    return Screen().fillsTurnedImages && !image.pixels.empty() && TargetSurface() != nullptr;
}

namespace {

// Frame coordinates in fixed point, kFraction bits below the point: the
// row loop steps them with integer adds.
constexpr int kFraction = 16;
inline int64_t ToFixed(float value) { return std::llround(double(value) * double(1 << kFraction)); }

// Where a row starts in the frame and how it steps; a pixel shows the frame
// when 0 <= u < uLimit and 0 <= v < vLimit.
struct RowStart {
    int64_t u, v, du, dv;
    uint64_t uLimit, vLimit;
};

// Fills pixels first..last of one row: each looks up its frame pixel
// (nearest), skips the cut-out and blends. One copy per blend, and one for
// white at any alpha, the common case, which needs no tinting.
template <int kBlend, bool kWhite>
inline void Put(uint32_t& pixel, uint32_t texel, const FillColour& colour) {
    if ((texel >> 24) == 0) return;  // the cut-out of a masked image
    if constexpr (kWhite) {
        pixel = Mix<kBlend>(texel, Div255((texel >> 24) * colour.alpha), pixel);
    } else {
        const uint32_t tinted = Tint(texel, colour.red, colour.green, colour.blue, colour.alpha);
        pixel = Mix<kBlend>(tinted, tinted >> 24, pixel);
    }
}

template <int kBlend, bool kWhite>
void FillRow(uint32_t* row, int first, int last, RowStart at, const uint32_t* origin, size_t pitch,
             const FillColour& colour) {
    int64_t u = at.u, v = at.v;
    if (at.dv == 0) {
        // An upright image: the whole row reads one row of the frame.
        if (uint64_t(v) >= at.vLimit) return;
        const uint32_t* texels = origin + size_t(v >> kFraction) * pitch;
        for (int x = first; x <= last; ++x, u += at.du) {
            if (uint64_t(u) < at.uLimit) Put<kBlend, kWhite>(row[x], texels[size_t(u >> kFraction)], colour);
        }
        return;
    }
    for (int x = first; x <= last; ++x, u += at.du, v += at.dv) {
        if (uint64_t(u) >= at.uLimit || uint64_t(v) >= at.vLimit) continue;
        Put<kBlend, kWhite>(row[x], origin[size_t(v >> kFraction) * pitch + size_t(u >> kFraction)], colour);
    }
}

using RowFill = void (*)(uint32_t*, int, int, RowStart, const uint32_t*, size_t, const FillColour&);

RowFill RowFillFor(const FillColour& colour) {
    const bool white = colour.red == 255 && colour.green == 255 && colour.blue == 255;
    switch (colour.blend) {
        case kBlendLight: return white ? FillRow<kBlendLight, true> : FillRow<kBlendLight, false>;
        case kBlendShade: return white ? FillRow<kBlendShade, true> : FillRow<kBlendShade, false>;
        default: return white ? FillRow<kBlendAlpha, true> : FillRow<kBlendAlpha, false>;
    }
}

// Fills the rows of one image whose parity is given (0 even, 1 odd), or
// every row when parity is negative, into a locked surface.
void FillRows(SDL_Surface* surface, const FillWork& work, int parity) {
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
    for (const SDL_FPoint& p : {SDL_FPoint{span.corner.x + wx, span.corner.y + wy},
                                SDL_FPoint{span.corner.x + hx, span.corner.y + hy},
                                SDL_FPoint{span.corner.x + wx + hx, span.corner.y + wy + hy}}) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const SDL_Rect& clip = surface->clip_rect;
    int y0 = std::max(clip.y, int(std::floor(minY)));
    const int y1 = std::min(clip.y + clip.h - 1, int(std::ceil(maxY)));
    const int x0 = std::max(clip.x, int(std::floor(minX)));
    const int x1 = std::min(clip.x + clip.w - 1, int(std::ceil(maxX)));
    if (y0 > y1 || x0 > x1) return;
    int rowStep = 1;
    if (parity >= 0) {
        if ((y0 & 1) != parity) ++y0;
        rowStep = 2;
    }

    const FillColour& colour = work.colour;
    const RowFill fill = RowFillFor(colour);
    const int frameX = work.frame % image.columns * (image.width + 1) + 1;
    const int frameY = work.frame / image.columns * (image.height + 1) + 1;
    const size_t pitch = size_t(image.textureWidth);
    const uint32_t* origin = image.pixels.data() + size_t(frameY + int(span.top)) * pitch + size_t(frameX + int(span.left));
    const float width = span.width, height = span.height;
    const uint64_t uLimit = uint64_t(width) << kFraction, vLimit = uint64_t(height) << kFraction;
    const int64_t du = ToFixed(iux), dv = ToFixed(ivx);
    for (int y = y0; y <= y1; y += rowStep) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch));
        const float cy = float(y) + 0.5f - span.corner.y;
        // u and v grow by iux and ivx from pixel to pixel of the row; only
        // the pixels where both may lie inside the frame are visited.
        const float uAtZero = (0.5f - span.corner.x) * iux + cy * iuy;
        const float vAtZero = (0.5f - span.corner.x) * ivx + cy * ivy;
        int first = x0, last = x1;
        NarrowToInside(uAtZero, iux, width, first, last);
        NarrowToInside(vAtZero, ivx, height, first, last);
        if (first > last) continue;
        const RowStart start{ToFixed(uAtZero + float(first) * iux), ToFixed(vAtZero + float(first) * ivx), du, dv,
                             uLimit, vLimit};
        fill(row, first, last, start, origin, pitch, colour);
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

    void Fill(SDL_Surface* surface, const FillWork* works, size_t count) {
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
    SDL_Surface* surface_ = nullptr;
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
    SDL_Surface* surface = TargetSurface();
    if (!surface || count == 0) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    ShortcutCounts().turnedImagesFilled += count;
    RowHelper* helper = count >= kSharedRun ? StartedHelper() : nullptr;
    if (helper) {
        helper->Fill(surface, works, count);
    } else {
        for (size_t i = 0; i < count; ++i) FillRows(surface, works[i], -1);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void StopFillHelper() { Helper().reset(); }

}  // namespace platform::gfx
