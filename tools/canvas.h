#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

// Straight (not premultiplied) colour, every channel 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

Colour Rgb(int r, int g, int b, float a = 1.0f);
Colour Mix(const Colour& from, const Colour& to, float t);
Colour WithAlpha(Colour c, float a);

struct Point {
    float x = 0, y = 0;
};

using Paint = std::function<Colour(float x, float y)>;
using Inside = std::function<bool(float x, float y)>;

// A float RGBA picture with antialiased shape filling. Shapes are sampled on
// a grid of samples x samples points per pixel: 1 gives hard pixel art, 4 gives
// smooth edges. With wrap on, shapes leaving one edge come back on the other,
// which is how the tileable pieces stay seamless.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSamples(int n) { samples_ = n < 1 ? 1 : n; }
    void SetWrap(bool on) { wrapX_ = wrapY_ = on; }
    void SetWrap(bool x, bool y) { wrapX_ = x; wrapY_ = y; }

    Colour Get(int x, int y) const;
    void Set(int x, int y, const Colour& c);
    void Blend(int x, int y, const Colour& c, float coverage = 1.0f);

    void Fill(const Colour& c);
    void FillShape(float x0, float y0, float x1, float y1, const Inside& inside, const Paint& paint);
    void FillRect(float x, float y, float w, float h, const Colour& c);
    void FillCircle(float cx, float cy, float r, const Colour& c);
    void FillCircle(float cx, float cy, float r, const Paint& paint);
    void FillEllipse(float cx, float cy, float rx, float ry, float angleDeg, const Colour& c);
    void FillEllipse(float cx, float cy, float rx, float ry, float angleDeg, const Paint& paint);
    void FillPolygon(const std::vector<Point>& pts, const Colour& c);
    void FillPolygon(const std::vector<Point>& pts, const Paint& paint);
    void Ring(float cx, float cy, float r, float width, const Colour& c);
    void Line(float x0, float y0, float x1, float y1, float width, const Colour& c);
    // A thick curve through the points, with width tapering from w0 to w1.
    void Stroke(const std::vector<Point>& pts, float w0, float w1, const Colour& c);

    // Plots one hard pixel (pixel art); ignores samples.
    void Plot(int x, int y, const Colour& c) { Blend(x, y, c, 1.0f); }

    // Draws src over this canvas at (dx, dy), optionally scaled up by an integer factor.
    void Draw(const Canvas& src, int dx, int dy, int scale = 1);
    // Paints a border of the given radius around every visible pixel, behind the picture.
    void AddOutline(const Colour& c, float radius);
    // Multiplies every pixel's colour by a factor per channel (alpha untouched).
    void Tint(float r, float g, float b);

    // 8-bit RGBA. With masked on, faint pixels become fully transparent and
    // visible pixels never come out pure black, because the game's loader
    // treats black as see-through.
    std::vector<std::uint8_t> ToRgba8(bool masked) const;

private:
    int Wrap(int v, int n) const { return ((v % n) + n) % n; }

    int width_, height_;
    int samples_ = 4;
    bool wrapX_ = false;
    bool wrapY_ = false;
    std::vector<Colour> px_;
};

}  // namespace gen
