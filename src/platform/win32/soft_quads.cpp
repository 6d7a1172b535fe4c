// Textured quads on the processor. Each pixel centre is mapped back into the
// quad's own coordinates (s along its top edge, t down its left edge, both
// 0..1 inside), which also gives the texture coordinate, so no triangle
// set-up or perspective is involved.
#include "platform/win32/soft_quads.h"

#include <algorithm>
#include <cmath>

namespace platform::win32 {
namespace {

struct Rgba {
    uint32_t r, g, b, a;
};

Rgba Unpack(uint32_t argb) { return {(argb >> 16) & 255u, (argb >> 8) & 255u, argb & 255u, argb >> 24}; }

uint32_t Texel(const SoftTexture& t, int x, int y) {
    x = std::clamp(x, 0, t.width - 1);
    y = std::clamp(y, 0, t.height - 1);
    return t.argb[size_t(y) * size_t(t.width) + size_t(x)];
}

Rgba Sample(const SoftTexture& t, float u, float v) {
    const float fx = u * float(t.width), fy = v * float(t.height);
    if (!t.filtered) return Unpack(Texel(t, int(std::floor(fx)), int(std::floor(fy))));
    // Bilinear between the four texels around the point, in 1/256 steps.
    const float gx = fx - 0.5f, gy = fy - 0.5f;
    const int x0 = int(std::floor(gx)), y0 = int(std::floor(gy));
    const uint32_t wx = uint32_t((gx - float(x0)) * 256.0f), wy = uint32_t((gy - float(y0)) * 256.0f);
    const Rgba a = Unpack(Texel(t, x0, y0)), b = Unpack(Texel(t, x0 + 1, y0));
    const Rgba c = Unpack(Texel(t, x0, y0 + 1)), d = Unpack(Texel(t, x0 + 1, y0 + 1));
    auto mix = [&](uint32_t p, uint32_t q, uint32_t r, uint32_t s) {
        const uint32_t top = p * (256 - wx) + q * wx, bottom = r * (256 - wx) + s * wx;
        return (top * (256 - wy) + bottom * wy + 32768) >> 16;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// A texel over a pixel by its alpha, red and blue side by side in one word:
// each lane's sum stays below 65536, so no lane carries into the next.
uint32_t OverPacked(uint32_t dst, uint32_t src, uint32_t alpha) {
    const uint32_t keep = 255 - alpha;
    uint32_t rb = (src & 0xFF00FFu) * alpha + (dst & 0xFF00FFu) * keep;
    rb = ((rb + 0x800080u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = (src & 0x00FF00u) * alpha + (dst & 0x00FF00u) * keep;
    g = ((g + 0x008000u + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

void Blend(uint32_t& dst, Rgba s, int blend) {
    const Rgba d = Unpack(dst);
    uint32_t r, g, b;
    switch (blend) {
        case gfx::kBlendCopy:
            r = s.r, g = s.g, b = s.b;
            break;
        case kBlendLight:  // added, in proportion to the source's alpha
            r = std::min(255u, d.r + Div255(s.r * s.a));
            g = std::min(255u, d.g + Div255(s.g * s.a));
            b = std::min(255u, d.b + Div255(s.b * s.a));
            break;
        case kBlendShade:  // multiplied where the source is opaque, untouched where clear
            r = std::min(255u, Div255(s.r * d.r) + Div255(d.r * (255 - s.a)));
            g = std::min(255u, Div255(s.g * d.g) + Div255(d.g * (255 - s.a)));
            b = std::min(255u, Div255(s.b * d.b) + Div255(d.b * (255 - s.a)));
            break;
        default:
            if (s.a == 0) return;
            r = Div255(s.r * s.a + d.r * (255 - s.a));
            g = Div255(s.g * s.a + d.g * (255 - s.a));
            b = Div255(s.b * s.a + d.b * (255 - s.a));
            break;
    }
    dst = 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Narrows [from, to] (pixel columns of a row, x0 at from) to where a value
// that starts at `at` and changes by `step` a pixel may lie in 0..1, with a
// pixel to spare either side: the exact test stays with each pixel.
void ClipSpan(float at, float step, int& from, int& to) {
    if (step == 0) {
        if (at < 0 || at >= 1) to = from - 1;
        return;
    }
    float first = (0 - at) / step, last = (1 - at) / step;
    if (first > last) std::swap(first, last);
    // Far beyond any row (a quad nearly edge-on): kept to what an int holds.
    first = std::clamp(first, -1e7f, 1e7f);
    last = std::clamp(last, -1e7f, 1e7f);
    const int base = from;
    from = std::max(from, base + int(std::floor(first)) - 1);
    to = std::min(to, base + int(std::ceil(last)) + 1);
}

}  // namespace

void DrawQuad(const SoftTarget& target, const SoftTexture* texture, int blend, const gfx::Quad& quad,
              SoftColour colour) {
    if (!target.pixels || target.width <= 0 || target.height <= 0) return;
    if (texture && (texture->width <= 0 || texture->height <= 0 || texture->argb.empty())) return;
    const gfx::Point o = quad.corner[0];
    const float e1x = quad.corner[1].x - o.x, e1y = quad.corner[1].y - o.y;  // along s
    const float e2x = quad.corner[3].x - o.x, e2y = quad.corner[3].y - o.y;  // along t
    const float det = e1x * e2y - e1y * e2x;
    if (!(std::fabs(det) > 1e-6f)) return;  // no area (or not a number)
    // s and t of a point, and how they change per pixel to the right.
    const float sdx = e2y / det, tdx = -e1y / det;
    const float sdy = -e2x / det, tdy = e1x / det;
    float minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
    for (const gfx::Point& p : quad.corner) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(target.width - 1, int(std::ceil(maxX)));
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(target.height - 1, int(std::ceil(maxY)));
    const gfx::Point uv0 = quad.uv[0];
    const float duS = quad.uv[1].x - uv0.x, dvS = quad.uv[1].y - uv0.y;
    const float duT = quad.uv[3].x - uv0.x, dvT = quad.uv[3].y - uv0.y;
    // Most draws are pictures at full strength, nearest texel, opaque or
    // cut out: those copy texels without the colour's arithmetic.
    const bool nearest = texture && !texture->filtered;
    const bool plainTexels = nearest && colour.red == 255 && colour.green == 255 && colour.blue == 255 &&
                             colour.alpha == 255 &&
                             (blend == gfx::kBlendCopy || blend == kBlendAlpha || blend == kBlendSolid);
    const float texW = texture ? float(texture->width) : 0, texH = texture ? float(texture->height) : 0;
    // Texture coordinates per pixel to the right (s and t are linear along a row).
    const float dudx = sdx * duS + tdx * duT, dvdx = sdx * dvS + tdx * dvT;
    const auto inside = [&](int x, float cy) {
        const float cx = float(x) + 0.5f - o.x;
        const float s = cx * sdx + cy * sdy, t = cx * tdx + cy * tdy;
        return !(s < 0 || s >= 1 || t < 0 || t >= 1);
    };
    for (int y = y0; y <= y1; ++y) {
        const float cy = float(y) + 0.5f - o.y;
        uint32_t* row = target.pixels + size_t(y) * size_t(target.width);
        int from = x0, to = x1;
        ClipSpan(cy * sdy + (float(x0) + 0.5f - o.x) * sdx, sdx, from, to);
        ClipSpan(cy * tdy + (float(x0) + 0.5f - o.x) * tdx, tdx, from, to);
        // Inside a row the covered pixels are one run: only its ends are tested.
        while (from <= to && !inside(from, cy)) ++from;
        while (to >= from && !inside(to, cy)) --to;
        if (from > to) continue;
        const float cx = float(from) + 0.5f - o.x;
        const float s = cx * sdx + cy * sdy, t = cx * tdx + cy * tdy;
        const float u = uv0.x + s * duS + t * duT, v = uv0.y + s * dvS + t * dvT;
        if (nearest) {
            // Texel positions in 16.16 fixed point, stepped along the row.
            int64_t fu = int64_t(double(u) * texW * 65536.0), fv = int64_t(double(v) * texH * 65536.0);
            const int64_t du = int64_t(double(dudx) * texW * 65536.0), dv = int64_t(double(dvdx) * texH * 65536.0);
            const int lastX = texture->width - 1, lastY = texture->height - 1;
            for (int x = from; x <= to; ++x, fu += du, fv += dv) {
                const int tx = std::clamp(int(fu >> 16), 0, lastX), ty = std::clamp(int(fv >> 16), 0, lastY);
                const uint32_t texel = texture->argb[size_t(ty) * size_t(texture->width) + size_t(tx)];
                if (plainTexels) {
                    const uint32_t alpha = texel >> 24;
                    if (alpha == 255 || blend == gfx::kBlendCopy) {
                        row[x] = texel | 0xFF000000u;
                    } else if (alpha != 0) {
                        row[x] = OverPacked(row[x], texel, alpha);
                    }
                    continue;
                }
                const Rgba t8 = Unpack(texel);
                Blend(row[x], {Div255(t8.r * colour.red), Div255(t8.g * colour.green), Div255(t8.b * colour.blue),
                               Div255(t8.a * colour.alpha)},
                      blend);
            }
            continue;
        }
        for (int x = from; x <= to; ++x) {
            const float step = float(x - from);
            Rgba c{colour.red, colour.green, colour.blue, colour.alpha};
            if (texture) {
                const Rgba texel = Sample(*texture, u + step * dudx, v + step * dvdx);
                c = {Div255(texel.r * colour.red), Div255(texel.g * colour.green), Div255(texel.b * colour.blue),
                     Div255(texel.a * colour.alpha)};
            }
            Blend(row[x], c, blend);
        }
    }
}

}  // namespace platform::win32
