// The retained drawing state and the draw recorder.
#include <cmath>
#include <limits>

#include "graphics_fixture.h"
#include "picture_compare.h"
#include "platform/testing/draw_recorder.h"
#include "platform/testing/harness.h"

namespace graphics_test {
namespace {

using namespace platform;

TEST_F(GraphicsTest, StateRoundTripsWithClamping) {
    struct ColourCase {
        int in[3];
        int out[3];
    };
    // Each channel is clamped on its own to 0..255: 300 becomes 255, -5 becomes 0, and 12 is kept.
    for (const ColourCase& c : {ColourCase{{300, -5, 12}, {255, 0, 12}}, ColourCase{{0, 128, 255}, {0, 128, 255}}}) {
        SetColour(c.in[0], c.in[1], c.in[2]);
        int r, g, b;
        GetColour(r, g, b);
        EXPECT_EQ(r, c.out[0]);
        EXPECT_EQ(g, c.out[1]);
        EXPECT_EQ(b, c.out[2]);
    }
    struct AlphaCase {
        float in, out;
    };
    for (const AlphaCase& c : {AlphaCase{1.5f, 1}, AlphaCase{-0.2f, 0}, AlphaCase{0.4f, 0.4f},
                               AlphaCase{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SetAlpha(c.in);
        EXPECT_FLOAT_EQ(GetAlpha(), c.out) << c.in;
    }
    SetBlend(kBlendLight);
    SetBlend(7);  // not a blend code: ignored
    SetBlend(1);
    EXPECT_EQ(GetBlend(), kBlendLight);
    // Rotation and scale are kept as given, with no wrapping of angles and no refusal of a
    // negative scale.
    SetRotation(-45.5f);
    EXPECT_FLOAT_EQ(GetRotation(), -45.5f);
    SetScale(1.5f, -2);
    float sx, sy;
    GetScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 1.5f);
    EXPECT_FLOAT_EQ(sy, -2);
    // The font handle is stored unchecked, though no font 42 was loaded.
    SetFont(42);
    EXPECT_EQ(GetFont(), 42);
}

TEST_F(GraphicsTest, RecorderCapturesEveryDrawWithItsState) {
    // This draw comes before recording starts, and the one after StopDrawRecording comes after it
    // ends. Neither appears among the six records.
    DrawRect(1, 2, 3, 4);  // not recording yet
    StartDrawRecording();
    ClearBackBuffer();
    SetColour(10, 20, 30);
    SetAlpha(0.5f);
    SetBlend(kBlendLight);
    SetRotation(30);
    SetScale(2, 3);
    DrawImage(7, 100, 200, 5);  // recorded even though handle 7 is no image
    DrawRect(-100, 30, 1400, 30);
    DrawLine(1, 2, 3, 4);
    SetFont(3);
    DrawText(5, 6, "Hi \xE9");
    Present(false);
    StopDrawRecording();
    DrawRect(0, 0, 1, 1);

    const std::vector<DrawRecord>& r = RecordedDraws();
    ASSERT_EQ(r.size(), 6u);
    // State setters make no records of their own. Instead, each draw's record carries the state in
    // force when it was made.
    const DrawKind kinds[] = {DrawKind::Clear, DrawKind::Image, DrawKind::Rect,
                              DrawKind::Line,  DrawKind::Text,  DrawKind::Present};
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].kind, kinds[i]) << i;
    EXPECT_EQ(r[1].handle, 7);
    EXPECT_EQ(r[1].frame, 5);
    EXPECT_FLOAT_EQ(r[1].x, 100);
    EXPECT_FLOAT_EQ(r[1].y, 200);
    EXPECT_FLOAT_EQ(r[1].rotation, 30);
    EXPECT_FLOAT_EQ(r[1].scaleX, 2);
    EXPECT_FLOAT_EQ(r[1].scaleY, 3);
    EXPECT_EQ(r[1].red, 10);
    EXPECT_EQ(r[1].green, 20);
    EXPECT_EQ(r[1].blue, 30);
    EXPECT_FLOAT_EQ(r[1].alpha, 0.5f);
    EXPECT_EQ(r[1].blend, kBlendLight);
    EXPECT_FLOAT_EQ(r[2].width, 1400);
    EXPECT_FLOAT_EQ(r[2].height, 30);
    EXPECT_FLOAT_EQ(r[3].width, 3);   // the line's second point
    EXPECT_FLOAT_EQ(r[3].height, 4);
    EXPECT_EQ(r[4].handle, 3);
    EXPECT_EQ(r[4].text, "Hi \xE9");
    ClearRecordedDraws();
    EXPECT_TRUE(RecordedDraws().empty());
}

TEST_F(GraphicsTest, DiscardedDrawsAreWatchedButNeverReachTheScreen) {
    const Handle font = LoadFont(HERON_DATA_DIR "/Common/SVBasicManual.ttf", 32, 4);
    ASSERT_NE(font, 0);
    SetFont(font);
    auto drawSome = [] {
        ClearBackBuffer();
        DrawRect(100, 100, 300, 200);
        DrawLine(0, 500, 1200, 520);
        DrawText(200, 700, "Heron");
        SetRotation(30);
        DrawText(600, 300, "Heron");  // a turned text goes another way
        SetRotation(0);
    };
    StartDrawRecording();
    harness::DiscardDraws(true);
    drawSome();
    EXPECT_EQ(DrawnPixels(GrabScreen(800, 600)), 0);
    // The five are the clear, the rectangle, the line and the two texts; SetRotation adds no
    // record.
    EXPECT_EQ(RecordedDraws().size(), 5u) << "discarded draws are still watched";

    harness::Reset();  // turns discarding off
    drawSome();
    // Drawing the same things again after the reset does light the screen.
    EXPECT_GT(DrawnPixels(GrabScreen(800, 600)), 1000);
}

}  // namespace
}  // namespace graphics_test
