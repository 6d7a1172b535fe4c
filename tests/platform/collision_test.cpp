// Pixel-accurate collisions on known shapes.
#include <cmath>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

using namespace platform;

class CollisionTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // Two 8x8 cells: frame 0 a full square, frame 1 only its left column
        // (the rest black, which the mask removes).
        MakePng("shapes.png", 16, 8, [](int x, int) { return (x < 8 || x == 8) ? 0xFFFFFFFFu : 0xFF000000u; });
        shapes_ = LoadImageStrip("shapes.png", 8, 8, 0, 2, kImageMasked);
        ASSERT_NE(shapes_, 0);
    }
    Handle shapes_ = 0;
};

TEST_F(CollisionTest, KnownShapes) {
    struct Case {
        const char* what;
        Placement b;
        bool hit;
    };
    // The square A stays at the origin; it covers -4..4 both ways.
    const Case cases[] = {
        {"same place", {0, 0, 0, 0, 1, 1}, true},
        {"edges touch", {8, 0, 0, 0, 1, 1}, false},
        {"one pixel overlap", {7, 0, 0, 0, 1, 1}, true},
        {"one pixel apart", {9, 0, 0, 0, 1, 1}, false},
        {"corners touch diagonally", {8, 8, 0, 0, 1, 1}, false},
        {"corners overlap diagonally", {7, -7, 0, 0, 1, 1}, true},
        {"turned 45 reaches in", {8.5f, 0, 0, 45, 1, 1}, true},
        {"turned 45 stays clear", {9.7f, 0, 0, 45, 1, 1}, false},
        {"scaled 2 touches", {12, 0, 0, 0, 2, 2}, false},
        {"scaled 2 overlaps", {11.5f, 0, 0, 0, 2, 2}, true},
        {"squeezed in x stays clear", {7, 0, 0, 0, 0.2f, 1}, false},
        {"left column reaches in", {7, 0, 1, 0, 1, 1}, true},
        {"only the masked part overlaps", {-7, 0, 1, 0, 1, 1}, false},
        {"full frame at the same spot", {-7, 0, 0, 0, 1, 1}, true},
        {"turned half, column now on the right", {-7, 0, 1, 180, 1, 1}, true},
        {"frame out of range", {0, 0, 2, 0, 1, 1}, false},
        {"not a number", {std::nanf(""), 0, 0, 0, 1, 1}, false},
    };
    const Placement a{0, 0, 0, 0, 1, 1};
    for (const Case& c : cases) {
        EXPECT_EQ(ImagesCollide(shapes_, a, shapes_, c.b), c.hit) << c.what;
        EXPECT_EQ(ImagesCollide(shapes_, c.b, shapes_, a), c.hit) << c.what << " (swapped)";
    }
    // Two absurd placements answer at once instead of testing 10^12 points
    // or overflowing an int.
    const Placement huge{0, 0, 0, 0, 1e6f, 1e6f}, far{3e9f, 0, 0, 0, 1e9f, 1e9f};
    EXPECT_FALSE(ImagesCollide(shapes_, huge, shapes_, huge));
    EXPECT_FALSE(ImagesCollide(shapes_, far, shapes_, far));
    EXPECT_FALSE(ImagesCollide(0, a, shapes_, a));
    EXPECT_FALSE(ImagesCollide(shapes_, a, 0, a));
}

TEST_F(CollisionTest, AgreesWithWhatIsDrawn) {
    // Draw B at several offsets in 800x600 units (one unit a pixel); the test
    // must say "hit" exactly when a B pixel lands on A's square. Turned
    // shapes can differ from a rasteriser by one edge pixel, so the cases
    // keep their edges on pixel boundaries.
    SetVirtualResolution(800, 600);
    struct Case {
        int frame;
        float scale;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{1, 2}, Case{0, 0.5f}}) {
        for (float dx = -14; dx <= 14; dx += 1) {
            ClearBackBuffer();
            SetScale(c.scale, c.scale);
            DrawImage(shapes_, 400 + dx, 300, c.frame);
            SetScale(1, 1);
            Handle grab = GrabPixmap(396, 296, 8, 8);  // A's square, pixels 396..403
            bool drawnOverlap = false;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) drawnOverlap |= (ReadPixel(grab, x, y) & 0xFFFFFFu) != 0;
            }
            FreePixmap(grab);
            EXPECT_EQ(ImagesCollide(shapes_, {400, 300, 0, 0, 1, 1}, shapes_, {400 + dx, 300, c.frame, 0, c.scale, c.scale}),
                      drawnOverlap)
                << "frame " << c.frame << " scale " << c.scale << " dx " << dx;
        }
    }
}

}  // namespace
}  // namespace graphics_test
