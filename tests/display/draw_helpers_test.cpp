/*
 * Tests the drawing helpers on one 800x600 display with a 1280x960 virtual resolution, recording
 * draws from each SetUp. It covers text alignment, clamping of colour and alpha, the scale, blend
 * and rotation state and its reset, and font choice from the fontFamilies table. It also covers
 * the pointer hit test, per-slot sprite budgets that ClearFrame refills, glow copies, frame
 * skipping on slow systems, and the banded background with its cached copy and eased colour.
 * Globals touched by the helpers are reset in SetUp and TearDown, so the order of tests does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/graphics.h"
#include "platform/testing/draw_recorder.h"
#include "shell/settings.h"

namespace {

using platform::DrawKind;
using platform::DrawRecord;

// One offscreen display for the whole suite: the helpers need real images and fonts.
class DrawHelpersTest : public ::testing::Test {
protected:
    // Suite-level, so the display, font and images are created once and shared by every test.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::InitPlatform());
        ASSERT_TRUE(platform::OpenDisplay(800, 600, 0, 60));
        platform::SetVirtualResolution(1280, 960);
        // Images are drawn about their centre, so helpers given a top-left corner add half the
        // scaled size; for the 30x20 image at scale 1 that is +15, +10.
        platform::SetAutoMidHandle(true);
        font = platform::LoadFont(std::string(HERON_DATA_DIR) + "/Common/SVBasicManual.ttf", 32, 4);
        image = platform::CreateImage(30, 20, 2, platform::kImageDynamic);
        glow = platform::CreateImage(10, 10, 2, platform::kImageDynamic);
    }
    static void TearDownTestSuite() {
        platform::FreeImage(image);
        platform::FreeImage(glow);
        platform::FreeFont(font);
        platform::CloseDisplay();
    }
    void SetUp() override {
        ResetDrawHelpers();
        ResetSettings();
        ResetDrawState();
        // Zero keeps slow-system frame skipping from hiding draws in tests that do not set it.
        frameToggle = 0;
        platform::StartDrawRecording();
        platform::ClearRecordedDraws();
    }
    void TearDown() override {
        platform::StopDrawRecording();
        platform::ClearRecordedDraws();
        ResetDrawHelpers();
        ResetSettings();
        fontFamilies.fill(0);
        frameToggle = 0;
        pointerX = pointerY = 0;
    }
    // Filters the records of one kind, keeping their order.
    static std::vector<DrawRecord> Draws(DrawKind kind) {
        std::vector<DrawRecord> found;
        for (const DrawRecord& r : platform::RecordedDraws())
            if (r.kind == kind) found.push_back(r);
        return found;
    }
    static inline platform::Handle font = 0, image = 0, glow = 0;
};

TEST_F(DrawHelpersTest, AlignedTextMovesByHalfOrWholeSizeTruncated) {
    ASSERT_NE(font, 0);
    platform::SetFont(font);
    // A text of odd width, so the half is truncated.
    std::string text = "i";
    while (platform::TextWidth(text) % 2 == 0 && text.size() < 40) text += "i";
    const int w = platform::TextWidth(text), h = platform::TextHeight(text);
    ASSERT_EQ(w % 2, 1);
    struct Case {
        int alignX, alignY;
        float x, y;
    };
    // Align 1 moves by half the size, truncated; align 2 moves by the whole size; out-of-range
    // values 3 and -1 act as 0. With w = 7, align 1 puts x at 100 - 3 = 97.
    const Case cases[] = {{0, 0, 100, 200},
                          {1, 0, 100.0f - (w - 1) / 2, 200},
                          {2, 2, 100.0f - w, 200.0f - h},
                          {0, 1, 100, 200.0f - h / 2},
                          {3, -1, 100, 200}};
    for (const Case& c : cases) {
        platform::ClearRecordedDraws();
        DrawTextAligned(100, 200, text, c.alignX, c.alignY);
        const std::vector<DrawRecord> texts = Draws(DrawKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].x, c.x) << c.alignX << "," << c.alignY;
        EXPECT_EQ(texts[0].y, c.y) << c.alignX << "," << c.alignY;
        EXPECT_EQ(texts[0].text, text);
    }
}

TEST_F(DrawHelpersTest, ColourIsClampedAndTruncatedAlphaOnlyWhenGiven) {
    platform::SetAlpha(0.4f);
    // 300 clamps to 255, -5 to 0 and 12.9 truncates to 12; with no alpha given, the 0.4 set before
    // stays.
    SetColourAlpha(300, -5, 12.9f);
    int r = 0, g = 0, b = 0;
    platform::GetColour(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 12);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.4f);
    // A NaN channel ends at 255, matching ClampFloat's NaN result. Alpha 1.5 clamps to 1 and -2 to
    // 0.
    SetColourAlpha(1, 2, NAN, 1.5f);
    platform::GetColour(r, g, b);
    EXPECT_EQ(b, 255);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 1.0f);
    SetColourAlpha(1, 2, 3, -2);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.0f);
}

TEST_F(DrawHelpersTest, ScaleBlendKindsAndReset) {
    float sx = 0, sy = 0;
    SetScaleXY(2);
    platform::GetScale(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 2);
    SetScaleXY(2, -3);
    platform::GetScale(sx, sy);
    EXPECT_EQ(sy, -3);

    const int codes[] = {platform::kBlendSolid, platform::kBlendAlpha, platform::kBlendShade, platform::kBlendLight};
    // Kinds 0 to 3 map to these blend codes in order; 4 and -1 are ignored, leaving the last one
    // set.
    for (int kind = 0; kind < 4; ++kind) {
        SetBlendKind(kind);
        EXPECT_EQ(platform::GetBlend(), codes[kind]) << kind;
    }
    SetBlendKind(4);
    SetBlendKind(-1);
    EXPECT_EQ(platform::GetBlend(), platform::kBlendLight);

    SetRotationDeg(33);
    platform::SetColour(1, 2, 3);
    platform::SetAlpha(0.5f);
    ResetDrawState();
    platform::GetScale(sx, sy);
    int r = 0, g = 0, b = 0;
    platform::GetColour(r, g, b);
    EXPECT_EQ(platform::GetRotation(), 0);
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(platform::GetAlpha(), 1);
    EXPECT_EQ(platform::GetBlend(), platform::kBlendAlpha);
}

TEST_F(DrawHelpersTest, SelectFontFallsBackToFamilyOneSizeZero) {
    for (int slot = 0; slot < 100; ++slot) fontFamilies[slot] = 1000 + slot;
    struct Case {
        int family, size, slot;
    };
    // The cases fit slot = (family - 1) * 10 + size, with family 0 or -7 taken as 1 and size 9 or
    // -1 taken as 0. So family 3, size 8 gives 28, while family 3, size 9 falls to 20.
    const Case cases[] = {{0, 9, 0}, {4, -1, 0}, {1, 0, 0}, {2, 3, 13}, {3, 8, 28}, {3, 9, 20}, {-7, 5, 5}};
    for (const Case& c : cases) {
        SelectFont(c.family, c.size);
        EXPECT_EQ(platform::GetFont(), 1000 + c.slot) << c.family << "," << c.size;
    }
}

TEST_F(DrawHelpersTest, PointerOverExcludesTheEdges) {
    struct Case {
        int px, py;
        bool over;
    };
    // For a 5-wide box at 10, only x and y from 11 to 14 count, so all four edges are excluded.
    const Case cases[] = {{10, 12, false}, {11, 12, true}, {14, 14, true}, {15, 12, false},
                          {11, 10, false}, {11, 15, false}, {12, 11, true}};
    for (const Case& c : cases) {
        pointerX = c.px;
        pointerY = c.py;
        EXPECT_EQ(PointerOver(10, 10, 5, 5), c.over) << c.px << "," << c.py;
    }
    pointerX = 5;
    pointerY = 5;
    // A zero-width box contains nothing, and the largest extents still report the pointer inside
    // without overflowing.
    EXPECT_FALSE(PointerOver(0, 0, 0, 10));
    EXPECT_TRUE(PointerOver(0, 0, 2147483647, 2147483647));
}

TEST_F(DrawHelpersTest, ClampFloat) {
    EXPECT_EQ(ClampFloat(5, 0, 10), 5);
    EXPECT_EQ(ClampFloat(-1, 0, 10), 0);
    EXPECT_EQ(ClampFloat(11, 0, 10), 10);
    // NaN clamps to the upper bound.
    EXPECT_EQ(ClampFloat(NAN, 0, 10), 10);
}

TEST_F(DrawHelpersTest, BudgetedImageIsPlacedByItsScaledTopLeftCorner) {
    spriteBudget[1] = 10;
    SetScaleXY(2, 0.5f);
    // The image is 30x20 drawn at scale (2, 0.5), so the centre is 100 + 30*2/2 = 130 and 50 +
    // 20*0.5/2 = 55.
    DrawImageBudgeted(image, 100, 50, 1, 1);
    const std::vector<DrawRecord> images = Draws(DrawKind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].handle, image);
    EXPECT_EQ(images[0].frame, 1);
    EXPECT_FLOAT_EQ(images[0].x, 130);
    EXPECT_FLOAT_EQ(images[0].y, 55);
    EXPECT_EQ(spriteCount[1], 1);
}

// Budget 2 lets two of three draws through, budget 0 blocks all, and slots -1, 20 and 99 draw
// nothing. ClearFrame(0) refills the counts without drawing; ClearFrame(1) also records a clear.
TEST_F(DrawHelpersTest, BudgetsCapDrawsUntilTheNextClear) {
    spriteBudget[1] = 2;
    spriteBudget[3] = 0;
    for (int i = 0; i < 3; ++i) DrawImageBudgeted(image, 0, 0, 0, 1);
    DrawImageBudgeted(image, 0, 0, 0, 3);
    for (int slot : {-1, 20, 99}) DrawImageBudgeted(image, 0, 0, 0, slot);  // no such slot: nothing drawn
    EXPECT_EQ(Draws(DrawKind::Image).size(), 2u);
    EXPECT_EQ(spriteCount[1], 2);

    ClearFrame(0);
    EXPECT_TRUE(Draws(DrawKind::Clear).empty());
    EXPECT_EQ(spriteCount[1], 0);
    DrawImageBudgeted(image, 0, 0, 0, 1);
    EXPECT_EQ(Draws(DrawKind::Image).size(), 3u);
    ClearFrame(1);
    EXPECT_EQ(Draws(DrawKind::Clear).size(), 1u);
}

TEST_F(DrawHelpersTest, GlowDrawsAnAdditiveCopyAndRestoresTheState) {
    spriteBudget[1] = 10;
    spriteBudget[2] = 10;
    SetScaleXY(2);
    platform::SetAlpha(0.8f);
    // The main draw goes in slot 1 and the glow in slot 2. The glow's scale is 2 * 1.5 = 3, its
    // alpha 0.8 * 0.5 = 0.4 and its blend additive. Both are centred at 130, 50 + 20*2/2 = 70.
    DrawImageGlow(image, 100, 50, 1, 0, 1.5f, 0.5f);

    const std::vector<DrawRecord> images = Draws(DrawKind::Image);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_FLOAT_EQ(images[0].x, 130);
    EXPECT_FLOAT_EQ(images[0].y, 70);
    EXPECT_EQ(images[0].blend, platform::kBlendAlpha);
    EXPECT_EQ(images[1].handle, image);  // no glow image: the image itself
    EXPECT_EQ(images[1].frame, 1);
    EXPECT_FLOAT_EQ(images[1].x, 130);
    EXPECT_FLOAT_EQ(images[1].y, 70);
    EXPECT_FLOAT_EQ(images[1].scaleX, 3);
    EXPECT_FLOAT_EQ(images[1].alpha, 0.4f);
    EXPECT_EQ(images[1].blend, platform::kBlendLight);
    EXPECT_EQ(spriteCount[1], 1);
    EXPECT_EQ(spriteCount[2], 1);

    float sx = 0, sy = 0;
    platform::GetScale(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.8f);
    EXPECT_EQ(platform::GetBlend(), platform::kBlendAlpha);
}

TEST_F(DrawHelpersTest, GlowAloneWhenTheMainSlotIsFull) {
    spriteBudget[2] = 1;
    // Slot 1 has no budget, so only the glow is drawn. The second call is blocked once slot 2's
    // single draw is used.
    DrawImageGlow(image, 0, 0, 0, glow, 1, 1);
    DrawImageGlow(image, 0, 0, 0, glow, 1, 1);
    const std::vector<DrawRecord> images = Draws(DrawKind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].handle, glow);
    EXPECT_FLOAT_EQ(images[0].x, 15);  // centred by the main image's size
    EXPECT_FLOAT_EQ(images[0].y, 10);
}

TEST_F(DrawHelpersTest, SlowSystemDrawsOnlyOnFramesWhoseToggleIsZero) {
    spriteBudget[1] = 100;
    spriteBudget[2] = 100;
    struct Case {
        int ess, toggle;
        bool draws;
    };
    // Only the pairing of slow system on and toggle 1 skips; both helpers then draw nothing and
    // count nothing.
    const Case cases[] = {{0, 0, true}, {0, 1, true}, {1, 0, true}, {1, 1, false}};
    for (const Case& c : cases) {
        ClearFrame(0);
        platform::ClearRecordedDraws();
        Settings[setting::ESS] = c.ess;
        frameToggle = c.toggle;
        DrawImageBudgeted(image, 0, 0, 0, 1);
        DrawImageGlow(image, 0, 0, 0, glow, 1, 1);
        // Three images when drawing: the budgeted one plus the glow call's main image and copy.
        EXPECT_EQ(Draws(DrawKind::Image).size(), c.draws ? 3u : 0u) << c.ess << "," << c.toggle;
        EXPECT_EQ(spriteCount[1] + spriteCount[2], c.draws ? 3 : 0);
    }
}

TEST_F(DrawHelpersTest, BackgroundDrawsNinetySevenDiagonalBands) {
    // The rotation set here is not kept: after the bands, rotation is 0, not 12.
    SetRotationDeg(12);
    DrawBackground();
    const std::vector<DrawRecord> bands = Draws(DrawKind::Rect);
    ASSERT_EQ(bands.size(), 97u);
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].x, -100);
        EXPECT_EQ(bands[i].y, 30.0f * i);
        EXPECT_EQ(bands[i].width, 3080);
        EXPECT_EQ(bands[i].height, 30);
        EXPECT_EQ(bands[i].rotation, -45);
    }
    // Brightness 26 for the first band up to 122 for the last, times (0.2, 0, 1).
    EXPECT_EQ(bands.front().red, 5);
    EXPECT_EQ(bands.front().blue, 26);
    EXPECT_EQ(bands.back().red, 24);
    EXPECT_EQ(bands.back().green, 0);
    EXPECT_EQ(bands.back().blue, 122);
    EXPECT_EQ(platform::GetRotation(), 0);
}

// Every pixel of the 800x600 screen.
std::vector<uint32_t> ScreenPixels() {
    // One grab of the whole 800x600 screen, read row by row and then freed.
    const platform::Handle grab = platform::GrabPixmap(0, 0, 800, 600);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) pixels.push_back(platform::ReadPixel(grab, x, y));
    platform::FreePixmap(grab);
    return pixels;
}

TEST_F(DrawHelpersTest, BackgroundIsDrawnBackFromACopyUntilTheColourMoves) {
    platform::ClearBackBuffer();
    DrawBackground();
    ASSERT_EQ(Draws(DrawKind::Rect).size(), 97u);
    const std::vector<uint32_t> banded = ScreenPixels();

    platform::ClearRecordedDraws();
    platform::ClearBackBuffer();
    // With the colour unchanged, the background is drawn as one image copied from the earlier
    // bands, with no rectangles and identical pixels.
    DrawBackground();
    EXPECT_TRUE(Draws(DrawKind::Rect).empty());
    EXPECT_EQ(Draws(DrawKind::Image).size(), 1u);
    EXPECT_TRUE(ScreenPixels() == banded) << "the copy differs from the bands it was taken from";
    EXPECT_EQ(platform::GetRotation(), 0);

    // Moving the target makes the next call draw the bands again.
    backgroundTarget = {0, 0.2f, 1};
    platform::ClearRecordedDraws();
    platform::ClearBackBuffer();
    DrawBackground();
    EXPECT_EQ(Draws(DrawKind::Rect).size(), 97u);
}

// The call on which the colour first equals its target, checking it never overshoots.
int CallsToReach(float start, float target) {
    backgroundColour = {start, start, start};
    backgroundTarget = {target, target, target};
    // Returns the first call at which the colour equals the target. It returns minus the call
    // number on an overshoot, and 0 if the target is not reached within 1000 calls.
    for (int call = 1; call <= 1000; ++call) {
        DrawBackground();
        const float c = backgroundColour.red;
        if (c == target) return call;
        if ((start < target && c > target) || (start > target && c < target)) return -call;
    }
    return 0;
}

TEST_F(DrawHelpersTest, BackgroundColourConvergesWithoutOvershoot) {
    // Recording is stopped so hundreds of background calls do not pile up records.
    platform::StopDrawRecording();
    // Easing takes 83 calls over the full range and 58 over a 0.2 step, the same number in either
    // direction.
    EXPECT_EQ(CallsToReach(0, 1), 83);
    EXPECT_EQ(CallsToReach(1, 0), 83);
    EXPECT_EQ(CallsToReach(0.2f, 0.4f), 58);
    EXPECT_EQ(CallsToReach(0.4f, 0.2f), 58);
}

}  // namespace
