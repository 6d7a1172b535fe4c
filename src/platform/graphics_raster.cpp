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

struct Blender {
    unsigned red, green, blue, alpha;  // the state's colour and alpha, 0..255
    int blend;

    // One pixel of the image, ARGB, over one pixel of the surface, XRGB.
    // Every blend costs the same whatever the state's alpha, so invisible
    // sprites (the engine test's) cost what visible ones do.
    uint32_t Over(uint32_t source, uint32_t target) const {
        const unsigned sa = Div255((source >> 24) * alpha);
        const unsigned sr = Div255(((source >> 16) & 0xFF) * red);
        const unsigned sg = Div255(((source >> 8) & 0xFF) * green);
        const unsigned sb = Div255((source & 0xFF) * blue);
        unsigned tr = (target >> 16) & 0xFF, tg = (target >> 8) & 0xFF, tb = target & 0xFF;
        switch (blend) {
            case kBlendLight:  // added in proportion to alpha
                tr = std::min(255u, tr + Div255(sr * sa));
                tg = std::min(255u, tg + Div255(sg * sa));
                tb = std::min(255u, tb + Div255(sb * sa));
                break;
            case kBlendShade:  // multiplied where opaque, untouched where not
                tr = Div255(sr * tr + tr * (255 - sa));
                tg = Div255(sg * tg + tg * (255 - sa));
                tb = Div255(sb * tb + tb * (255 - sa));
                break;
            default:  // alpha; solid arrives with alpha 255
                tr = Div255(sr * sa + tr * (255 - sa));
                tg = Div255(sg * sa + tg * (255 - sa));
                tb = Div255(sb * sa + tb * (255 - sa));
                break;
        }
        return (target & 0xFF000000u) | tr << 16 | tg << 8 | tb;
    }
};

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
    const Blender blender{colour.red, colour.green, colour.blue, colour.alpha, colour.blend};
    const int frameX = work.frame % image.columns * (image.width + 1) + 1;
    const int frameY = work.frame / image.columns * (image.height + 1) + 1;
    const uint32_t* texels = image.pixels.data();
    const float width = span.width, height = span.height;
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
        float u = uAtZero + float(first) * iux, v = vAtZero + float(first) * ivx;
        for (int x = first; x <= last; ++x, u += iux, v += ivx) {
            if (!(u >= 0 && u < width && v >= 0 && v < height)) continue;
            const int tu = int(span.left + u), tv = int(span.top + v);
            const uint32_t texel = texels[size_t(frameY + tv) * size_t(image.textureWidth) + size_t(frameX + tu)];
            if ((texel >> 24) == 0) continue;  // the cut-out of a masked image
            row[x] = blender.Over(texel, row[x]);
        }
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
