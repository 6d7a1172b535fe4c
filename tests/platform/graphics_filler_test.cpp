// Our own filler of turned images on the software back-end against SDL
// drawing the same screen alone (the plain renderer): a table of angles,
// scales, alphas, colours and blends over a striped background.
#include <cstdlib>
#include <string>

#include "graphics_fixture.h"
#include "picture_compare.h"
#include "platform/testing/harness.h"

namespace graphics_test {
namespace {

using namespace platform;

constexpr int kWidth = 800, kHeight = 600;
constexpr int kFilledSprites = 72;  // all of each table: every one is turned or scaled

class FillerTest : public GraphicsTest {
protected:
    void TearDown() override {
        harness::UsePlainRenderer(false);
        GraphicsTest::TearDown();
    }

    static void Reopen(bool plain) {
        harness::UsePlainRenderer(plain);
        CloseDisplay();
        ASSERT_TRUE(OpenDisplay(kWidth, kHeight, 0, 60)) << LastDisplayError();
        SetVirtualResolution(1280, 960);
        SetAutoMidHandle(true);
    }

    // Four flat quarters, a half-transparent band and a cut-out corner: edges
    // inside the frame as well as around it.
    Handle LoadSprite() {
        MakePng("sprite.png", 16, 16, [](int x, int y) -> uint32_t {
            if (x + y < 4) return 0;  // cut out
            if (x >= 13) return 0x80FFFFFFu;
            const uint32_t quarters[] = {0xFFFF4020u, 0xFF20C040u, 0xFF4060FFu, 0xFFF0F0A0u};
            return quarters[(x >= 8 ? 1 : 0) + (y >= 8 ? 2 : 0)];
        });
        return LoadImage("sprite.png", kImageMasked);
    }
};

struct Look {
    const char* name;
    int blend;
    int red, green, blue;
};

// One blend's table: every angle at every scale, alphas in turn, over stripes.
void DrawTable(Handle sprite, const Look& look) {
    ClearBackBuffer();
    SetBlend(kBlendAlpha);
    SetAlpha(1);
    SetRotation(0);
    SetScale(1, 1);
    for (int stripe = 0; stripe < 16; ++stripe) {
        SetColour(40 + stripe * 13, 200 - stripe * 9, 90 + (stripe % 3) * 50);
        DrawRect(float(stripe * 80), 0, 80, 960);
    }
    const float angles[] = {0, 0.5f, 30, 135, 270, 333};
    const float scales[] = {0.5f, 1.3f, 2, 3.1f};
    const float alphas[] = {1, 0.5f, 0.14f};
    SetBlend(look.blend);
    SetColour(look.red, look.green, look.blue);
    int k = 0;
    for (float scale : scales) {
        for (float angle : angles) {
            for (float alpha : alphas) {
                SetAlpha(alpha);
                SetRotation(angle);
                SetScale(scale, scale * (k % 2 ? 1.0f : 0.7f));
                DrawImage(sprite, float(60 + (k % 12) * 100), float(60 + (k / 12) * 130), 0);
                ++k;
            }
        }
    }
    SetRotation(0);
    SetScale(1, 1);
    SetAlpha(1);
    SetBlend(kBlendAlpha);
    SetColour(255, 255, 255);
}

TEST_F(FillerTest, TurnedImagesLookAsSdlDrawsThem) {
    const Look looks[] = {
        {"alpha, white", kBlendAlpha, 255, 255, 255},
        {"alpha, tinted", kBlendAlpha, 250, 120, 60},
        {"solid, white", kBlendSolid, 255, 255, 255},
        {"solid, tinted", kBlendSolid, 90, 200, 255},
        {"light, white", kBlendLight, 255, 255, 255},
        {"light, tinted", kBlendLight, 200, 60, 250},
        {"shade, white", kBlendShade, 255, 255, 255},
        {"shade, tinted", kBlendShade, 120, 250, 180},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        Reopen(true);
        Handle sprite = LoadSprite();
        ASSERT_NE(sprite, 0);
        DrawTable(sprite, look);
        const Picture sdl = GrabScreen(kWidth, kHeight);
        Reopen(false);
        sprite = LoadSprite();
        ASSERT_NE(sprite, 0);
        const uint64_t filledBefore = harness::CountRendererShortcuts().turnedImagesFilled;
        DrawTable(sprite, look);
        const Picture ours = GrabScreen(kWidth, kHeight);
        EXPECT_EQ(harness::CountRendererShortcuts().turnedImagesFilled - filledBefore, uint64_t(kFilledSprites))
            << "ours filled every turned or scaled one";

        const PictureDifference d = Compare(sdl, ours);
        // The same blend arithmetic: equal wherever a pixel's neighbours are
        // alike. At edges the two pick a pixel's place in the frame a little
        // differently (nearest pixels), so an edge moves by a pixel here and there.
        EXPECT_EQ(d.worstAwayFromEdges, 0) << "at " << d.firstX << "," << d.firstY << ": SDL " << std::hex
                                           << sdl.At(d.firstX, d.firstY) << ", ours " << ours.At(d.firstX, d.firstY);
        EXPECT_LT(d.overEight, kWidth * kHeight / 100);
        if (const char* folder = std::getenv("HERON_PICTURE_DIR")) {
            SaveSideBySide(sdl, ours, std::string(folder) + "/filler_" + std::to_string(look.blend) + "_" + std::to_string(look.red) + ".png");
        }
    }
}

TEST_F(FillerTest, OpaqueScaledImagesLookAsSdlCopiesThem) {
    // A picture with no see-through pixel, in white at full alpha, is copied
    // rather than blended; backgrounds are drawn so at every virtual resolution.
    auto loadOpaque = [this] {
        MakePng("opaque.png", 80, 60, [](int x, int y) -> uint32_t {
            // Blocks of flat colour, as a background's shapes are.
            const uint32_t block = uint32_t(x / 20 + 4 * (y / 20));
            return 0xFF000000u | (block * 53 % 256) << 16 | (block * 97 % 256) << 8 | (255 - block * 19);
        });
        return LoadImage("opaque.png", 0);
    };
    auto draw = [](Handle image) {
        ClearBackBuffer();
        // The last two mirrored, as a sprite facing the other way is drawn.
        const float scales[][2] = {{0.5f, 0.5f}, {2, 0.7f}, {3.1f, 3.1f}, {-1.3f, 1.3f}, {0.8f, -2.2f}};
        int k = 0;
        for (const auto& scale : scales) {
            for (int blend : {kBlendAlpha, kBlendSolid}) {
                SetBlend(blend);
                SetScale(scale[0], scale[1]);
                DrawImage(image, float(130 + (k % 4) * 300), float(110 + (k / 4) * 260), 0);
                ++k;
            }
        }
        SetScale(1, 1);
        SetBlend(kBlendAlpha);
    };
    Reopen(true);
    Handle image = loadOpaque();
    ASSERT_NE(image, 0);
    draw(image);
    const Picture sdl = GrabScreen(kWidth, kHeight);
    Reopen(false);
    image = loadOpaque();
    ASSERT_NE(image, 0);
    const uint64_t filledBefore = harness::CountRendererShortcuts().turnedImagesFilled;
    draw(image);
    const Picture ours = GrabScreen(kWidth, kHeight);
    EXPECT_EQ(harness::CountRendererShortcuts().turnedImagesFilled - filledBefore, 10u);
    const PictureDifference d = Compare(sdl, ours);
    EXPECT_GT(d.drawn, kWidth * kHeight / 20);
    EXPECT_EQ(d.worstAwayFromEdges, 0) << "at " << d.firstX << "," << d.firstY;
    EXPECT_LT(d.overEight, kWidth * kHeight / 100);
    if (const char* folder = std::getenv("HERON_PICTURE_DIR")) SaveSideBySide(sdl, ours, std::string(folder) + "/filler_opaque.png");
}

}  // namespace
}  // namespace graphics_test
