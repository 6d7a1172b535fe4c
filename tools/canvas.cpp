/*
 * Holds a float RGBA picture and the drawing operations used for the generated art. Every shape
 * reduces to FillShape, which samples an inside test on a grid of points per pixel and hands the
 * covered fraction to Blend as coverage. Blend, Get and Set share one rule: coordinates are first
 * wrapped on each axis where wrap is on, then anything outside the canvas is dropped or reads as
 * transparent. Draw and AddOutline composite whole pictures, and ToRgba8 turns the result into
 * bytes for writing.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Only the colour channels are scaled from 0..255 to 0..1; alpha is already given as 0..1.
Colour Rgb(int r, int g, int b, float a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

Colour Mix(const Colour& from, const Colour& to, float t) {
    // Clamping t means values outside 0..1 give an end colour; t = 0.25 from black to white gives
    // 0.25 in each channel.
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Colour WithAlpha(Colour c, float a) {
    c.a = a;
    return c;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height) {}

Colour Canvas::Get(int x, int y) const {
    if (wrapX_) x = Wrap(x, width_);
    if (wrapY_) y = Wrap(y, height_);
    // Out-of-range reads return a default Colour, all zeros, so they count as fully transparent.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return px_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::Set(int x, int y, const Colour& c) {
    if (wrapX_) x = Wrap(x, width_);
    if (wrapY_) y = Wrap(y, height_);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    px_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Canvas::Blend(int x, int y, const Colour& c, float coverage) {
    if (wrapX_) x = Wrap(x, width_);
    if (wrapY_) y = Wrap(y, height_);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Colour& d = px_[static_cast<std::size_t>(y) * width_ + x];
    // Straight-alpha "over": half coverage of an opaque colour on a transparent pixel gives sa =
    // oa = 0.5 and d.r = c.r, so the colour is kept and only alpha drops; on an opaque pixel oa =
    // 1 and the result is an even mix.
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    const float oa = sa + d.a * (1 - sa);
    // Guards the division below; oa can only be 0 here if sa is 0, which was already returned.
    if (oa <= 0) return;
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
}

void Canvas::Fill(const Colour& c) {
    std::fill(px_.begin(), px_.end(), c);
}

void Canvas::FillShape(float x0, float y0, float x1, float y1, const Inside& inside, const Paint& paint) {
    // The box is widened by one pixel each side so pixels only partly touched by the shape's edge
    // are still tested.
    const int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    const int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
    const int n = samples_;
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            // Off-canvas pixels are skipped only on an axis without wrap; with wrap they reach
            // Blend, which wraps them round.
            if ((!wrapX_ && (x < 0 || x >= width_)) || (!wrapY_ && (y < 0 || y >= height_))) continue;
            int hits = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    if (inside(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n)) ++hits;
            if (hits == 0) continue;
            // The paint is evaluated once, at the pixel centre, whatever the sample count.
            Blend(x, y, paint(x + 0.5f, y + 0.5f), static_cast<float>(hits) / (n * n));
        }
    }
}

namespace {
Paint Solid(const Colour& c) {
    return [c](float, float) { return c; };
}
}  // namespace

void Canvas::FillRect(float x, float y, float w, float h, const Colour& c) {
    // Half-open in both axes, so with one sample FillRect(5, 39, 1, 8) covers exactly column 5,
    // rows 39 to 46.
    FillShape(x, y, x + w, y + h, [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; },
              Solid(c));
}

void Canvas::FillCircle(float cx, float cy, float r, const Colour& c) {
    FillCircle(cx, cy, r, Solid(c));
}

void Canvas::FillCircle(float cx, float cy, float r, const Paint& paint) {
    FillShape(cx - r, cy - r, cx + r, cy + r,
              [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, paint);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, float angleDeg, const Colour& c) {
    FillEllipse(cx, cy, rx, ry, angleDeg, Solid(c));
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, float angleDeg, const Paint& paint) {
    const float a = angleDeg * 3.14159265f / 180.0f;
    const float ca = std::cos(a), sa = std::sin(a);
    // A square of the larger radius contains the ellipse at any angle.
    const float m = std::max(rx, ry);
    FillShape(cx - m, cy - m, cx + m, cy + m,
              [=](float x, float y) {
                  const float dx = x - cx, dy = y - cy;
                  // Rotates the offset by minus the angle into the ellipse's own axes, so rx lies
                  // along angleDeg.
                  const float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
                  return u * u + v * v <= 1.0f;
              },
              paint);
}

void Canvas::FillPolygon(const std::vector<Point>& pts, const Colour& c) {
    FillPolygon(pts, Solid(c));
}

void Canvas::FillPolygon(const std::vector<Point>& pts, const Paint& paint) {
    // Fewer than three points draw nothing.
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Even-odd rule, so self-touching outlines behave predictably.
    FillShape(x0, y0, x1, y1,
              [&pts](float x, float y) {
                  bool in = false;
                  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                      const Point& a = pts[i];
                      const Point& b = pts[j];
                      // Counts edges crossed by a ray going right from the point; the straddle
                      // test means a.y and b.y differ, so the division never divides by zero.
                      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
                  }
                  return in;
              },
              paint);
}

void Canvas::Ring(float cx, float cy, float r, float width, const Colour& c) {
    // Annulus between r - width / 2 and r + width / 2; r 8 and width 5 give radii 5.5 to 10.5.
    const float r0 = r - width / 2, r1 = r + width / 2;
    FillShape(cx - r1, cy - r1, cx + r1, cy + r1,
              [=](float x, float y) {
                  const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                  return d2 <= r1 * r1 && d2 >= r0 * r0;
              },
              Solid(c));
}

namespace {
// Distance from a point to the segment a..b via the projection parameter clamped to 0..1; a
// zero-length segment uses t = 0, the distance to a. along, when given, receives that t.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by, float* along) {
    const float vx = bx - ax, vy = by - ay;
    const float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    if (along) *along = t;
    const float dx = px - (ax + vx * t), dy = py - (ay + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const Colour& c) {
    const float h = width / 2;
    // A capsule of radius width / 2, so the ends come out round.
    FillShape(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
              [=](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1, nullptr) <= h; }, Solid(c));
}

void Canvas::Stroke(const std::vector<Point>& pts, float w0, float w1, const Colour& c) {
    if (pts.size() < 2) return;
    const std::size_t segs = pts.size() - 1;
    for (std::size_t i = 0; i < segs; ++i) {
        const Point a = pts[i], b = pts[i + 1];
        // Width changes linearly with point index: three points, w0 6 and w1 2 give segs 2, widths
        // 6 to 4 then 4 to 2.
        const float wa = w0 + (w1 - w0) * static_cast<float>(i) / segs;
        const float wb = w0 + (w1 - w0) * static_cast<float>(i + 1) / segs;
        const float h = std::max(wa, wb) / 2;
        FillShape(std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h,
                  [=](float x, float y) {
                      float t = 0;
                      const float d = SegmentDistance(x, y, a.x, a.y, b.x, b.y, &t);
                      // The allowed distance follows the projection along the segment, so the
                      // width tapers smoothly within it.
                      return d <= (wa + (wb - wa) * t) / 2;
                  },
                  Solid(c));
    }
}

void Canvas::Draw(const Canvas& src, int dx, int dy, int scale) {
    for (int y = 0; y < src.height_ * scale; ++y)
        for (int x = 0; x < src.width_ * scale; ++x) {
            // Nearest-neighbour scaling by integer division; src is read directly, so its own wrap
            // settings are ignored, while clipping and wrap of this canvas happen in Blend.
            const Colour c = src.px_[static_cast<std::size_t>(y / scale) * src.width_ + x / scale];
            if (c.a > 0) Blend(dx + x, dy + y, c, 1.0f);
        }
}

void Canvas::AddOutline(const Colour& c, float radius) {
    // Dilates alpha: each pixel takes the largest alpha within the radius, and the picture is then
    // composited over that.
    const int r = static_cast<int>(std::ceil(radius));
    // Results go to a separate buffer so pixels already outlined are not read back, which would
    // grow the border further.
    std::vector<Colour> out(px_.size());
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float best = 0;
            for (int oy = -r; oy <= r; ++oy)
                for (int ox = -r; ox <= r; ++ox) {
                    // The 0.01 lets offsets exactly on the radius count, e.g. (3, 4) at radius 5.
                    if (ox * ox + oy * oy > radius * radius + 0.01f) continue;
                    best = std::max(best, Get(x + ox, y + oy).a);
                }
            Colour o = c;
            o.a = c.a * best;
            Colour top = px_[static_cast<std::size_t>(y) * width_ + x];
            // Composite the picture over its outline.
            const float oa = top.a + o.a * (1 - top.a);
            if (oa > 0) {
                o.r = (top.r * top.a + o.r * o.a * (1 - top.a)) / oa;
                o.g = (top.g * top.a + o.g * o.a * (1 - top.a)) / oa;
                o.b = (top.b * top.a + o.b * o.a * (1 - top.a)) / oa;
            }
            o.a = oa;
            out[static_cast<std::size_t>(y) * width_ + x] = o;
        }
    px_ = std::move(out);
}

void Canvas::Tint(float r, float g, float b) {
    for (Colour& c : px_) {
        c.r = std::clamp(c.r * r, 0.0f, 1.0f);
        c.g = std::clamp(c.g * g, 0.0f, 1.0f);
        c.b = std::clamp(c.b * b, 0.0f, 1.0f);
    }
}

std::vector<std::uint8_t> Canvas::ToRgba8(bool masked) const {
    std::vector<std::uint8_t> out(px_.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < px_.size(); ++i) {
        const Colour& c = px_[i];
        std::uint8_t a = byte(c.a);
        // Edge pixels this faint would only make collisions fuzzy.
        if (masked && a < 12) a = 0;
        // The buffer starts zeroed, so skipped pixels stay 0, 0, 0, 0.
        if (a == 0) continue;  // transparent pixels are all zero
        std::uint8_t r = byte(c.r), g = byte(c.g), b = byte(c.b);
        // With masked on, a visible black pixel is raised to 1, 1, 1 so it stays visible.
        if (masked && r == 0 && g == 0 && b == 0) r = g = b = 1;
        out[i * 4 + 0] = r;
        out[i * 4 + 1] = g;
        out[i * 4 + 2] = b;
        out[i * 4 + 3] = a;
    }
    return out;
}

}  // namespace gen
