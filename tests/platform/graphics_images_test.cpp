// Loading images and strips, masking, damaged files, and where draws land.
#include <zlib.h>

#include <fstream>

#include "graphics_fixture.h"
#include "platform/graphics_internal.h"

namespace graphics_test {
namespace {

using namespace platform;

constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t CellColour(int cell) { return uint32_t((cell * 40 + 10) << 16 | (255 - cell * 30) << 8 | (cell * 20 + 5)); }

TEST_F(GraphicsTest, StripCellsAreReadLeftToRightThenTopToBottom) {
    // Six 4x4 cells, three a row, each its own colour.
    MakePng("cells.png", 12, 8, [](int x, int y) { return kOpaque | CellColour(y / 4 * 3 + x / 4); });

    Handle whole = LoadImage("cells.png", kImageMasked);
    EXPECT_EQ(ImageWidth(whole), 12);
    EXPECT_EQ(ImageHeight(whole), 8);
    EXPECT_EQ(ImageFrames(whole), 1);

    Handle strip = LoadImageStrip("cells.png", 4, 4, 1, 4, kImageMasked);
    ASSERT_NE(strip, 0);
    EXPECT_EQ(ImageWidth(strip), 4);
    EXPECT_EQ(ImageHeight(strip), 4);
    ASSERT_EQ(ImageFrames(strip), 4);
    SetScale(8, 8);
    for (int frame = 0; frame < 4; ++frame) {
        ClearBackBuffer();
        DrawImage(strip, 640, 480, frame);  // display pixels 390..410
        EXPECT_EQ(PixelAt(400, 300), CellColour(frame + 1)) << "frame " << frame;
    }
}

TEST_F(GraphicsTest, MaskedImagesLetBlackAndClearPixelsThrough) {
    // Black, red, and a white pixel with alpha 0.
    const uint32_t pixels[3] = {kOpaque, kOpaque | 0xFF0000u, 0x00FFFFFFu};
    MakePng("mask.png", 3, 1, [&](int x, int) { return pixels[x]; });
    struct Case {
        int flags;
        uint32_t expected[3];
    };
    const Case cases[] = {
        {kImageMasked, {0x0000FF, 0xFF0000, 0x0000FF}},
        {0, {0x000000, 0xFF0000, 0x0000FF}},
    };
    for (const Case& c : cases) {
        Handle image = LoadImage("mask.png", c.flags);
        ASSERT_NE(image, 0);
        ClearBackBuffer();
        SetColour(0, 0, 255);
        DrawRect(0, 0, 1280, 960);
        SetColour(255, 255, 255);
        SetScale(32, 32);  // 96x32 units: 60x20 display pixels about (400, 300)
        DrawImage(image, 640, 480, 0);
        SetScale(1, 1);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(PixelAt(380 + 20 * x, 300), c.expected[x]) << "flags " << c.flags << " pixel " << x;
        }
        // Solid draws still cut out what the mask removed.
        SetBlend(kBlendSolid);
        SetAlpha(0.25f);
        DrawImage(image, 640, 480, 0);
        EXPECT_EQ(PixelAt(420, 300), c.expected[2]);
        EXPECT_EQ(PixelAt(400, 300), 0xFF0000u);
        SetBlend(kBlendAlpha);
        SetAlpha(1);
    }
}

TEST_F(GraphicsTest, DamagedOrMissingPngGivesNoImage) {
    MakePng("good.png", 16, 16, [](int x, int y) { return kOpaque | uint32_t(x * 16 + y); });
    std::ifstream in("good.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream("truncated.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x5A;  // breaks the data's checksum
    std::ofstream("corrupt.png", std::ios::binary) << flipped;
    std::ofstream("text.png") << "not a picture at all";
    // A header that claims 16000x16000 pixels over a body of a few bytes: it
    // is refused before a gigabyte is reserved for it.
    std::string huge = bytes;
    for (int i = 0; i < 2; ++i) {
        const unsigned char side[4] = {0, 0, 0x3E, 0x80};  // 16000, big-endian
        huge.replace(16 + 4 * i, 4, reinterpret_cast<const char*>(side), 4);
    }
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    std::ofstream("huge.png", std::ios::binary) << huge;
    std::ofstream("empty.png");

    ASSERT_NE(LoadImage("good.png", kImageMasked), 0);
    for (const char* name : {"missing.png", "truncated.png", "corrupt.png", "text.png", "empty.png", ".", "huge.png"}) {
        EXPECT_EQ(LoadImage(name, kImageMasked), 0) << name;
        EXPECT_EQ(LoadImageStrip(name, 4, 4, 0, 2, kImageMasked), 0) << name;
    }
    // Cells larger than the picture cannot be cut.
    EXPECT_EQ(LoadImageStrip("good.png", 32, 4, 0, 1, kImageMasked), 0);
}

// On the software back-end turned images are filled by our own code and
// upright ones by SDL's: a square turned half round covers the same pixels
// as upright, and each blend over a grey ground must give the same colour.
TEST_F(GraphicsTest, TurnedImagesBlendAsUprightOnesDo) {
    MakePng("square.png", 4, 4, [](int x, int y) {
        return (x == 0 && y == 0) ? 0u : kOpaque | 0xC08040u;  // one corner cut out
    });
    Handle square = LoadImage("square.png", kImageMasked);
    ASSERT_NE(square, 0);
    struct Case {
        int blend;
        float alpha;
    };
    const Case cases[] = {{kBlendAlpha, 1}, {kBlendAlpha, 0.5f}, {kBlendSolid, 0.2f},
                          {kBlendLight, 0.7f}, {kBlendShade, 1}, {kBlendAlpha, 0}};
    for (const Case& c : cases) {
        uint32_t seen[2][3];
        for (int turned = 0; turned < 2; ++turned) {
            ClearBackBuffer();
            SetBlend(kBlendAlpha);
            SetAlpha(1);
            SetColour(100, 150, 200);
            DrawRect(0, 0, 1280, 960);
            SetColour(255, 200, 255);
            SetBlend(c.blend);
            SetAlpha(c.alpha);
            SetScale(16, 16);  // 64 units, 40 display pixels: 10 a texel
            SetRotation(turned ? 180.0f : 0.0f);
            DrawImage(square, 640, 480, 0);
            SetRotation(0);
            SetScale(1, 1);
            // Texel (1, 1), upright at pixel (395, 295); turned half round it
            // is texel (2, 2), the same colour. The cut corner shows the ground.
            seen[turned][0] = PixelAt(turned ? 405 : 395, turned ? 305 : 295);
            seen[turned][1] = PixelAt(turned ? 418 : 381, turned ? 318 : 281);  // the cut-out corner
            seen[turned][2] = PixelAt(turned ? 381 : 418, 300);                  // just outside
        }
        for (int k = 0; k < 3; ++k) {
            for (int shift : {16, 8, 0}) {
                const int upright = int(seen[0][k] >> shift & 0xFF), turned = int(seen[1][k] >> shift & 0xFF);
                EXPECT_NEAR(turned, upright, 1) << "blend " << c.blend << " alpha " << c.alpha << " point " << k;
            }
        }
        EXPECT_EQ(seen[1][1], 0x6496C8u) << "the cut-out corner leaves the ground";
    }
    SetBlend(kBlendAlpha);
    SetAlpha(1);
    SetColour(255, 255, 255);
}

// Many turned images in a row are filled by two threads, each taking every
// other row; the picture must be the one they make drawn one at a time (a
// read of the back buffer after each draw hands them over singly).
TEST_F(GraphicsTest, RunsOfTurnedImagesShareRowsWithoutChangingThePicture) {
    MakePng("ring.png", 16, 16, [](int x, int y) {
        const int dx = x - 8, dy = y - 8;
        return dx * dx + dy * dy < 50 ? kOpaque | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x40u : 0u;
    });
    Handle ring = LoadImage("ring.png", kImageMasked);
    ASSERT_NE(ring, 0);
    const auto drawAll = [&](bool oneAtATime) {
        ClearBackBuffer();
        SetScale(3, 2);
        for (int k = 0; k < 60; ++k) {
            SetRotation(float(k * 37 % 360));
            SetAlpha(float(k % 5) / 4.0f);
            SetBlend(k % 3 == 0 ? kBlendLight : kBlendAlpha);
            DrawImage(ring, float(100 + k * 17 % 1000), float(100 + k * 29 % 700), 0);
            if (oneAtATime) FreePixmap(GrabPixmap(0, 0, 1, 1));
        }
        ResetState();
        return GrabPixmap(0, 0, 800, 600);
    };
    const Handle shared = drawAll(false), single = drawAll(true);
    int differing = 0, lit = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            differing += ReadPixel(shared, x, y) != ReadPixel(single, x, y);
            lit += (ReadPixel(single, x, y) & 0xFFFFFFu) != 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 1000) << "the images were drawn";
    FreePixmap(shared);
    FreePixmap(single);
}

TEST_F(GraphicsTest, ImagesTurnAboutTheirCentreAndRectanglesAboutTheirCorner) {
    MakePng("bar.png", 8, 2, [](int, int) { return kOpaque | 0xFFFFFFu; });
    Handle bar = LoadImage("bar.png", kImageMasked);
    // An 8x2 bar at scale 16 (128x32 units), turned a quarter clockwise about
    // its centre (640, 480): it stands 128 units high and 32 wide.
    SetScale(16, 16);
    SetRotation(90);
    DrawImage(bar, 640, 480, 0);
    EXPECT_EQ(PixelAt(400, 335), 0xFFFFFFu);  // unit y 536
    EXPECT_EQ(PixelAt(400, 265), 0xFFFFFFu);  // unit y 424
    EXPECT_EQ(PixelAt(430, 300), 0u);         // unit x 688

    // A rectangle 160x32 turned a quarter clockwise about its top-left
    // corner covers x 608..640 and y 480..640.
    ClearBackBuffer();
    SetScale(1, 1);
    DrawRect(640, 480, 160, 32);
    EXPECT_EQ(PixelAt(390, 350), 0xFFFFFFu);  // unit (624, 560)
    EXPECT_EQ(PixelAt(410, 310), 0u);         // unit (656, 496)
    EXPECT_EQ(PixelAt(390, 290), 0u);         // unit (624, 464)
}

TEST_F(GraphicsTest, BlendKindsCombineWithTheBackBuffer) {
    struct Case {
        int blend;
        uint32_t expected;
    };
    // Over grey 0x808080 draw 0x404040 at alpha 0.5.
    const Case cases[] = {
        {kBlendSolid, 0x404040},
        {kBlendAlpha, 0x606060},
        {kBlendLight, 0xA0A0A0},
        {kBlendShade, 0x606060},  // grey times (dark + the half left through)
    };
    for (const Case& c : cases) {
        ClearBackBuffer();
        SetBlend(kBlendSolid);
        SetColour(128, 128, 128);
        DrawRect(0, 0, 1280, 960);
        SetBlend(c.blend);
        SetColour(64, 64, 64);
        SetAlpha(0.5f);
        DrawRect(0, 0, 1280, 960);
        SetAlpha(1);
        uint32_t got = PixelAt(400, 300);
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(int(got >> shift & 0xFF), int(c.expected >> shift & 0xFF), 2) << "blend " << c.blend;
        }
    }
}

TEST_F(GraphicsTest, GrabbedBackBufferDrawsBack) {
    Handle frozen = CreateImage(800, 600, 1, kImageDynamic);
    ASSERT_NE(frozen, 0);
    SetColour(0, 255, 0);
    DrawRect(0, 0, 160, 160);  // display pixels 0..100
    GrabBackBuffer(frozen);
    ClearBackBuffer();
    SetColour(255, 255, 255);
    SetVirtualResolution(800, 600);
    DrawImage(frozen, 400, 300, 0);
    EXPECT_EQ(PixelAt(50, 50), 0x00FF00u);
    EXPECT_EQ(PixelAt(150, 150), 0u);
}

TEST_F(GraphicsTest, OldHandlesDoNothingAfterTheDisplayCloses) {
    MakePng("dot.png", 2, 2, [](int, int) { return kOpaque | 0xFFFFFFu; });
    Handle image = LoadImage("dot.png", kImageMasked);
    ASSERT_NE(image, 0);
    CloseDisplay();
    ASSERT_TRUE(OpenDisplay(800, 600, 0, 60));
    Handle fresh = LoadImage("dot.png", kImageMasked);
    EXPECT_NE(fresh, image);
    for (Handle h : {0, image, 99999, -3}) {
        EXPECT_EQ(ImageWidth(h), 0);
        EXPECT_EQ(ImageFrames(h), 0);
        DrawImage(h, 10, 10, 0);
        GrabBackBuffer(h);
        EXPECT_FALSE(ImagesCollide(h, {}, fresh, {}));
        FreeImage(h);
    }
    EXPECT_EQ(ImageWidth(fresh), 2);
    DrawImage(fresh, 10, 10, 5);  // a frame it does not have
}

}  // namespace
}  // namespace graphics_test

namespace graphics_test {
namespace {

// Images are drawn as the rectangle around their visible pixels; a filtered
// one keeps a pixel more on each side, inside the frame, for the blending.
TEST(ImageOutline, CoversEveryVisiblePixelAndNoMore) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> visible;  // pixels of an 8x6 frame
        int grow;
        gfx::Outline expected;
    };
    const Case cases[] = {
        {"nothing visible", {}, 0, {0, 0, 0, 0, true}},
        {"one pixel", {{2, 3}}, 0, {2, 3, 3, 4, false}},
        {"two corners", {{0, 0}, {7, 5}}, 0, {0, 0, 8, 6, false}},
        {"filtered, away from the edges", {{2, 3}, {4, 1}}, 1, {1, 0, 6, 5, false}},
        {"filtered, at the edge", {{7, 5}}, 1, {6, 4, 8, 6, false}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> mask(8 * 6, 0);
        for (auto [x, y] : c.visible) mask[size_t(y * 8 + x)] = 1;
        const gfx::Outline o = gfx::OutlineOf(mask, 8, 6, c.grow);
        EXPECT_EQ(o.empty, c.expected.empty) << c.what;
        if (o.empty) continue;
        EXPECT_EQ(o.left, c.expected.left) << c.what;
        EXPECT_EQ(o.top, c.expected.top) << c.what;
        EXPECT_EQ(o.right, c.expected.right) << c.what;
        EXPECT_EQ(o.bottom, c.expected.bottom) << c.what;
    }
}

}  // namespace
}  // namespace graphics_test
