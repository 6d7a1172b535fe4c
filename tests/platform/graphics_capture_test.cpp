// Presented frames kept for GIFs: the size they are shrunk to, and pixels
// that are the average of the area they cover.
#include <numeric>
#include <vector>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

using namespace platform;

TEST_F(GraphicsTest, KeptFramesShrinkInTheirOwnShapeWithinBothLimits) {
    struct Case {
        int maxWidth, maxPixels;
        int width, height;
    };
    const Case cases[] = {
        {640, 320 * 240, 320, 240},  // the pixel limit decides
        {200, 1 << 30, 200, 150},    // the width limit decides
        {1000, 1 << 30, 800, 600},   // the display is small enough
        {640, 100, 11, 8},
    };
    for (const Case& c : cases) {
        ClearBackBuffer();
        KeepNextPresent(c.maxWidth, c.maxPixels);
        Present(false);
        std::vector<uint32_t> kept;
        int width = 0, height = 0;
        ASSERT_TRUE(TakeKeptPresent(kept, width, height)) << c.maxWidth << " " << c.maxPixels;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(kept.size(), size_t(width) * size_t(height));
        EXPECT_FALSE(TakeKeptPresent(kept, width, height));  // taken once
    }
}

TEST_F(GraphicsTest, KeptPixelsAverageTheAreaTheyCover) {
    // Black and white columns a display pixel wide over the left half, flat
    // red over the right: shrunk to 0.4, every pixel of the left covers 2.5
    // columns and is grey, the red stays red.
    MakePng("stripes.png", 400, 600, [](int x, int) { return x % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu; });
    const Handle stripes = LoadImage("stripes.png", 0);
    ASSERT_NE(stripes, 0);
    SetColour(255, 0, 0);
    DrawRect(640, 0, 640, 960);
    SetColour(255, 255, 255);
    SetScale(1.6f, 1.6f);  // one image pixel to one display pixel
    DrawImage(stripes, 320, 480, 0);
    ASSERT_EQ(PixelAt(10, 10), 0x000000u);
    ASSERT_EQ(PixelAt(11, 10), 0xFFFFFFu);

    KeepNextPresent(640, 320 * 240);
    Present(false);
    std::vector<uint32_t> kept;
    int width = 0, height = 0;
    ASSERT_TRUE(TakeKeptPresent(kept, width, height));
    ASSERT_EQ(width, 320);
    const uint32_t* row = kept.data() + size_t(100) * size_t(width);
    long long sum = 0;
    for (int x = 0; x < 160; ++x) {
        const int grey = int(row[x] & 255);
        EXPECT_GE(grey, 100) << x;
        EXPECT_LE(grey, 155) << x;
        EXPECT_EQ(row[x] >> 16 & 255, row[x] & 255) << x;
        sum += grey;
    }
    EXPECT_NEAR(double(sum) / 160, 127.5, 2);
    for (int x = 161; x < 320; ++x) EXPECT_EQ(row[x], 0xFFFF0000u) << x;
}

}  // namespace
}  // namespace graphics_test
