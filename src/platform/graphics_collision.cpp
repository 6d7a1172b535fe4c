// Pixel-accurate overlap of two placed images.
//
// Both images are placed exactly as DrawImage places them: centred on their
// position, turned clockwise and scaled about that centre. The test samples
// the centre of every virtual unit in the overlap of the two bounding boxes,
// maps it back into each frame by the inverse transform, and looks up the
// pixel there (nearest pixel, as the unfiltered drawing samples), so what
// collides is what is drawn. The turn comes from our own table, not the C
// library, so a game steps to the same outcome on every system.
#include <algorithm>
#include <cmath>

#include "platform/graphics_internal.h"
#include "platform/turns.h"

namespace platform {

namespace {

// From placed space back to a frame's pixel coordinates: u = u0 + du * X + ...
struct Inverse {
    float ux, uy, u0;  // u = ux * X + uy * Y + u0
    float vx, vy, v0;
    int width, height;
    const uint8_t* mask;
};

struct Box {
    float left, top, right, bottom;
};

bool Place(const gfx::Image& image, const Placement& p, Inverse& inv, Box& box) {
    if (p.scaleX == 0 || p.scaleY == 0 || !std::isfinite(p.scaleX) || !std::isfinite(p.scaleY)) return false;
    const Turn turn = TurnByDegrees(p.rotation);
    const float cs = turn.cos, sn = turn.sin;
    float w = float(image.width), h = float(image.height);
    // Forward: X = x + cs*sx*u' - sn*sy*v', Y = y + sn*sx*u' + cs*sy*v', with
    // u' = u - w/2 and v' = v - h/2.
    inv.ux = cs / p.scaleX;
    inv.uy = sn / p.scaleX;
    inv.vx = -sn / p.scaleY;
    inv.vy = cs / p.scaleY;
    inv.u0 = w * 0.5f - (inv.ux * p.x + inv.uy * p.y);
    inv.v0 = h * 0.5f - (inv.vx * p.x + inv.vy * p.y);
    inv.width = image.width;
    inv.height = image.height;
    inv.mask = image.masks[size_t(p.frame)].data();
    // The rotated quad's extent about its centre.
    float ex = (std::fabs(cs * p.scaleX) * w + std::fabs(sn * p.scaleY) * h) * 0.5f;
    float ey = (std::fabs(sn * p.scaleX) * w + std::fabs(cs * p.scaleY) * h) * 0.5f;
    box = {p.x - ex, p.y - ey, p.x + ex, p.y + ey};
    return true;
}

inline bool Opaque(const Inverse& inv, float u, float v) {
    // floor by hand: the half-open pixel [k, k+1) holds u.
    if (!(u >= 0 && v >= 0)) return false;
    int iu = int(u), iv = int(v);
    return iu < inv.width && iv < inv.height && inv.mask[size_t(iv) * size_t(inv.width) + size_t(iu)];
}

}  // namespace

bool ImagesCollide(Handle a, const Placement& pa, Handle b, const Placement& pb) {
    const gfx::Image* ia = gfx::FindImage(a);
    const gfx::Image* ib = gfx::FindImage(b);
    if (!ia || !ib) return false;
    if (pa.frame < 0 || pa.frame >= ia->frames || pb.frame < 0 || pb.frame >= ib->frames) return false;
    Inverse ma{}, mb{};
    Box ba{}, bb{};
    if (!Place(*ia, pa, ma, ba) || !Place(*ib, pb, mb, bb)) return false;
    float left = std::max(ba.left, bb.left), right = std::min(ba.right, bb.right);
    float top = std::max(ba.top, bb.top), bottom = std::min(ba.bottom, bb.bottom);
    if (!(left < right && top < bottom)) return false;
    // Absurd placements (scales in the thousands, positions past the range of
    // an int, not-a-number) are no collision rather than a long stall or an
    // overflow below. The game's overlaps span a few hundred units.
    constexpr float kLargestSpan = 4096, kFarthest = 1e9f;
    if (!(right - left <= kLargestSpan && bottom - top <= kLargestSpan)) return false;
    if (!(std::fabs(left) < kFarthest && std::fabs(top) < kFarthest)) return false;
    // Sample points are the unit centres k + 0.5; the range is generous and
    // Opaque rejects what falls outside either frame.
    int x0 = int(std::floor(left - 0.5f)), x1 = int(std::ceil(right - 0.5f));
    int y0 = int(std::floor(top - 0.5f)), y1 = int(std::ceil(bottom - 0.5f));
    for (int y = y0; y <= y1; ++y) {
        float fy = float(y) + 0.5f;
        // Computed afresh at every sample rather than stepped, so rounding
        // never drifts across a pixel edge.
        float rowUa = ma.uy * fy + ma.u0, rowVa = ma.vy * fy + ma.v0;
        float rowUb = mb.uy * fy + mb.u0, rowVb = mb.vy * fy + mb.v0;
        for (int x = x0; x <= x1; ++x) {
            float fx = float(x) + 0.5f;
            if (Opaque(ma, ma.ux * fx + rowUa, ma.vx * fx + rowVa) &&
                Opaque(mb, mb.ux * fx + rowUb, mb.vx * fx + rowVb)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace platform
