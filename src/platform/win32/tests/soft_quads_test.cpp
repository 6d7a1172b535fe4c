// The software renderer: which pixels a quad covers, what it samples, how it blends.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/soft_quads.h"

namespace {

using platform::kBlendAlpha;
using platform::kBlendLight;
using platform::kBlendShade;
using platform::kBlendSolid;
using platform::gfx::Quad;
using platform::win32::DrawQuad;
using platform::win32::SoftColour;
using platform::win32::SoftTarget;
using platform::win32::SoftTexture;

// Every pixel starts as opaque black, so light and coverage counts start at zero. Target hands out
// a pointer into the vector, so the vector must not be resized while a target from it is in use.
struct Canvas {
    int width, height;
    std::vector<uint32_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0xFF000000u) {}
    SoftTarget Target() { return SoftTarget{pixels.data(), width, height}; }
    // Row-major, with no bounds check: callers keep x and y inside width and height.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The corners run clockwise from top-left, and the texture coordinates span 0 to 1, so a textured
// quad shows its whole texture.
Quad Rect(float x0, float y0, float x1, float y1) {
    return Quad{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
}

// Added light counts how often each pixel was covered: 16 per cover.
int Covers(uint32_t pixel) { return int(pixel & 0xFF) / 16; }

// Each quad adds 16 to the blue byte of every pixel it covers. A pixel claimed by both quads on a
// shared edge would read 32, which Covers turns into 2, and that fails the check.
TEST(SoftQuads, QuadsSharingAnEdgeCoverEachPixelOnce) {
    struct Case {
        const char* what;
        Quad a, b;
    } cases[] = {
        {"side by side on whole pixels", Rect(2, 2, 6, 8), Rect(6, 2, 10, 8)},
        {"side by side between pixels", Rect(2.3f, 2, 6.5f, 8), Rect(6.5f, 2, 10.7f, 8)},
        {"stacked between pixels", Rect(3, 1.25f, 9, 4.5f), Rect(3, 4.5f, 9, 9.75f)},
    };
    for (const Case& c : cases) {
        Canvas canvas(12, 12);
        const SoftColour light{16, 16, 16, 255};
        // A null texture draws the colour alone.
        DrawQuad(canvas.Target(), nullptr, kBlendLight, c.a, light);
        DrawQuad(canvas.Target(), nullptr, kBlendLight, c.b, light);
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) ASSERT_LE(Covers(canvas.At(x, y)), 1) << c.what << " at " << x << "," << y;
    }
}

TEST(SoftQuads, PixelCentresDecideCoverage) {
    Canvas canvas(8, 8);
    // From 1.5 to 4.5: the centres 1.5, 2.5 and 3.5 are in, 4.5 is on the far edge and out.
    DrawQuad(canvas.Target(), nullptr, kBlendLight, Rect(1.5f, 1.5f, 4.5f, 4.5f), SoftColour{16, 16, 16, 255});
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Covers(canvas.At(x, 2)), x >= 1 && x <= 3 ? 1 : 0) << x;
}

// The 3x2 texture lands on a 3x2 rectangle, so each texel falls on exactly one pixel centre.
// Pixels (1,3) and (5,4) sit just left of and just right of the rectangle and must stay black.
TEST(SoftQuads, PictureDrawnAtItsSizeCopiesItsTexels) {
    SoftTexture texture;
    texture.width = 3;
    texture.height = 2;
    texture.argb = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u, 0xFF010203u};
    Canvas canvas(6, 6);
    DrawQuad(canvas.Target(), &texture, platform::gfx::kBlendCopy, Rect(2, 3, 5, 5), SoftColour{});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.At(2 + x, 3 + y), texture.argb[size_t(y * 3 + x)]) << x << "," << y;
    EXPECT_EQ(canvas.At(1, 3), 0xFF000000u);
    EXPECT_EQ(canvas.At(5, 4), 0xFF000000u);
}

// Worked sums for these cases: 200*128/255 is about 100, or 0x64. Light adds 0xF0+100, which
// saturates at 0xFF, and 0x10+100 is 0x74. Shade gives 0x80*128/255, which is 0x40, and
// 0x80*255/255, which stays 0x80.
TEST(SoftQuads, BlendsMixColourAndAlphaAsTheOtherRenderersDo) {
    struct Case {
        const char* what;
        int blend;
        uint32_t below;
        SoftColour colour;
        uint32_t expected;
    } cases[] = {
        {"half alpha over black", kBlendAlpha, 0xFF000000u, {200, 100, 50, 128}, 0xFF643219u},
        {"transparent leaves the pixel", kBlendAlpha, 0xFF123456u, {255, 255, 255, 0}, 0xFF123456u},
        {"light adds and saturates", kBlendLight, 0xFFF01010u, {100, 100, 100, 255}, 0xFFFF7474u},
        {"shade multiplies", kBlendShade, 0xFF808080u, {128, 255, 0, 255}, 0xFF408000u},
        {"solid ignores nothing of an opaque colour", kBlendSolid, 0xFF000000u, {1, 2, 3, 255}, 0xFF010203u},
    };
    for (const Case& c : cases) {
        Canvas canvas(2, 2);
        canvas.pixels.assign(4, c.below);
        DrawQuad(canvas.Target(), nullptr, c.blend, Rect(0, 0, 2, 2), c.colour);
        // Only the inner pixel (1,1) is checked; the quad covers the whole 2x2 canvas.
        EXPECT_EQ(canvas.At(1, 1), c.expected) << c.what << std::hex << " got " << canvas.At(1, 1);
    }
}

// Zero width, a rectangle fully above-left, and one starting at x=4 (the canvas width) must each
// leave every pixel black.
TEST(SoftQuads, DegenerateOrOffscreenQuadsDrawNothing) {
    Canvas canvas(4, 4);
    const SoftColour white{};
    DrawQuad(canvas.Target(), nullptr, kBlendAlpha, Rect(1, 1, 1, 3), white);      // no width
    DrawQuad(canvas.Target(), nullptr, kBlendAlpha, Rect(-9, -9, -1, -1), white);  // off the top left
    DrawQuad(canvas.Target(), nullptr, kBlendAlpha, Rect(4, 0, 99, 4), white);     // off the right
    for (uint32_t pixel : canvas.pixels) EXPECT_EQ(pixel, 0xFF000000u);
}

}  // namespace
