// What the game's drawing steps put on screen, read from the draw recorder.
#include <string>
#include <vector>

#include "game/game_draw.h"
#include "game/game_frame.h"
#include "game_fixture.h"
#include "platform/testing/draw_recorder.h"

namespace {

using platform::DrawKind;
using platform::DrawRecord;

// Draw tests that call single drawing steps directly and read back what the draw recorder saw.
class GameDrawTest : public GameScreenTest {
protected:
    // Record clears the recorder and records only while the step runs. It then keeps only the
    // draws of the one kind asked for, so a test that checks both rectangles and text must run the
    // step twice.
    template <typename Step>
    std::vector<DrawRecord> Record(DrawKind kind, Step step) {
        platform::ClearRecordedDraws();
        platform::StartDrawRecording();
        step();
        platform::StopDrawRecording();
        std::vector<DrawRecord> draws;
        for (const DrawRecord& d : platform::RecordedDraws())
            if (d.kind == kind) draws.push_back(d);
        return draws;
    }

    // A default GameState shared by each test; a test sets only the fields the step it calls
    // reads.
    GameState state;
};

TEST_F(GameDrawTest, BannerSlidesBandAndBarsApartAndFadesThem) {
    // "Game Over" at 0.4 H with size 2, band entry 24 (yellow), bars 15 (orange), text 0 (black).
    const struct {
        float slide, fadedAlpha;
    } cases[] = {{0, 0.75f}, {8, 0.375f}, {12, 0.1875f}, {22, 0}, {-8, 0.375f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slide);
        const auto rects = Record(DrawKind::Rect, [&] { DrawBanner(640, 384, "Game Over", c.slide, 2, 24, 15, 0, 0.75f); });
        ASSERT_EQ(rects.size(), 3u);
        const DrawRecord &band = rects[0], &top = rects[1], &bottom = rects[2];
        EXPECT_EQ(band.x, float(int(640 + 94 * c.slide) - 1280));
        EXPECT_EQ(band.y, 384 - 32);
        EXPECT_EQ(band.width, 2560);
        EXPECT_EQ(band.height, 64);
        EXPECT_EQ(band.blue, 0);
        EXPECT_FLOAT_EQ(band.alpha, c.fadedAlpha);
        EXPECT_EQ(top.x, float(int(640 - 94 * c.slide) - 1280));
        EXPECT_FLOAT_EQ(top.y, 384 - 38 - 4 * c.slide);
        EXPECT_FLOAT_EQ(bottom.y, 384 + 26 + 4 * c.slide);
        EXPECT_EQ(top.green, 128);
        EXPECT_FLOAT_EQ(top.alpha, c.fadedAlpha);
        const auto texts = Record(DrawKind::Text, [&] { DrawBanner(640, 384, "Game Over", c.slide, 2, 24, 15, 0, 0.75f); });
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].x, float(int(640 - 64 * c.slide) - platform::TextWidth("Game Over") / 2));
        // The text keeps the full alpha it was given, whatever the slide; only the band and bars
        // fade.
        EXPECT_FLOAT_EQ(texts[0].alpha, 0.75f);
        EXPECT_EQ(texts[0].red, 0);
    }
}

TEST_F(GameDrawTest, ResultBannersShowScoreAndLoveNote) {
    ScoreTotal = 321;
    state.notes = 27;
    state.overTimer = 100;
    const auto texts = Record(DrawKind::Text, [&] { DrawResultBanners(state); });
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "Game Over");
    EXPECT_EQ(texts[1].text, "321");
    EXPECT_EQ(texts[2].text, "Your Love Note...");
    // With 27 notes, the love note shown is numbered 26.
    EXPECT_EQ(texts[3].text, "26: Stroke My Coat");
}

TEST_F(GameDrawTest, BackgroundRowsDarkenWithDepth) {
    // Culled by the scroll, so each row is looked at where it is on screen.
    const struct {
        float scroll;
        int row, shade;
    } cases[] = {{-10000, -8, 255}, {-10000, -7, 255}, {0, 0, 200}, {0, 1, 192}, {32000, 25, 0}, {40000, 31, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        state.scroll = c.scroll;
        // Row 1 at scroll 0 centres at 512 + 256 = 768. Row -8 at scroll -10000 centres at -4096 +
        // 4000 + 256 = 160, which is on screen, so rows above the world's top are still checked.
        const float tileCentreY = 512.0f * c.row - 0.4f * c.scroll + 256;
        bool found = false;
        for (const DrawRecord& d : Record(DrawKind::Image, [&] { DrawBackgroundTiles(state); })) {
            // The draw is matched by its truncated y, because the recorder holds whole-pixel
            // positions.
            if (d.y != float(int(tileCentreY))) continue;
            found = true;
            EXPECT_EQ(d.frame, 5);
            EXPECT_EQ(d.red, c.shade);
            EXPECT_EQ(d.green, c.shade);
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(GameDrawTest, WideScreenPlacesTheGlowAndTheRightWall) {
    virtualWidth = 1600;
    virtualHeight = 900;
    const auto glow = Record(DrawKind::Image, [&] { DrawFarGlow(state); });
    ASSERT_EQ(glow.size(), 1u);
    // On a 1600-unit-wide screen this puts the glow at x 800.
    EXPECT_EQ(glow[0].x, 32 + 64 * 24 / 2);  // drawn about its centre
    EXPECT_FLOAT_EQ(glow[0].alpha, 0.5f);
    bool rightWall = false;
    for (const DrawRecord& d : Record(DrawKind::Image, [&] { DrawWalls(state); }))
        if (d.frame == 4 || d.frame == 7) {
            rightWall = true;
            // For the 1600-unit width, frames 4 and 7 are expected at x 1504.
            EXPECT_EQ(d.x, 1408 + 96);
        }
    EXPECT_TRUE(rightWall);
}

TEST_F(GameDrawTest, ReadyFrameDrawsThePowerBarAtItsOwnSize) {
    SetUpGame(state, 0);
    state.power = 9;
    const auto rects = Record(DrawKind::Rect, [&] { RunGameFrame(state, GameInput{}); });
    ASSERT_GE(rects.size(), 2u);
    EXPECT_EQ(rects[0].x, 640 - 364);
    EXPECT_EQ(rects[0].width, 728);
    // A power of 9 gives a bar 30 × 10 = 300 wide inside a 728-wide back rectangle centred on x
    // 640.
    EXPECT_EQ(rects[1].width, 30 * 10);
    EXPECT_EQ(rects[1].green, 255);
    // The notes before it are drawn at scale 2; the bar must not inherit that.
    EXPECT_FLOAT_EQ(rects[1].scaleX, 1);
    EXPECT_FLOAT_EQ(rects[1].scaleY, 1);
}

TEST_F(GameDrawTest, SceneryLayersFollowTheCameraByDepthAndCullOutsideTheirWindow) {
    const struct {
        const char* name;
        int index, half;
        float depth, margin, scale;
        void (*draw)(const GameState&);
    } layers[] = {{"far", kFirstFarScenery, 32, 0.8f, 64, 3, DrawFarScenery},
                  {"near", kFirstNearScenery, 64, 1.2f, 256, 4, DrawNearScenery}};
    state.scroll = 1000;
    for (const auto& layer : layers) {
        // The cull is strict on both sides: -margin and 960 + margin are skipped, while 1 - margin
        // and 959 + margin are drawn.
        for (float onScreen : {-layer.margin, 1 - layer.margin, 200.0f, 959 + layer.margin, 960 + layer.margin}) {
            SCOPED_TRACE(std::string(layer.name) + " at " + std::to_string(onScreen));
            // Objects are cleared for each case, so exactly one scenery object can draw.
            state.objects = {};
            WorldObject& o = state.objects[layer.index];
            o.kind = 12;
            o.x = 300;
            // The near layer at scroll 1000 and depth 1.2 gives y = 1200 + onScreen, so
            // subtracting depth × scroll gives back onScreen.
            o.y = layer.depth * state.scroll + onScreen;
            const float screenY = o.y - layer.depth * state.scroll;
            const auto images = Record(DrawKind::Image, [&] { layer.draw(state); });
            if (screenY <= -layer.margin || screenY >= 960 + layer.margin) {
                EXPECT_TRUE(images.empty());
                continue;
            }
            ASSERT_EQ(images.size(), 1u);
            EXPECT_EQ(images[0].frame, 11);
            EXPECT_FLOAT_EQ(images[0].scaleX, layer.scale);
            EXPECT_FLOAT_EQ(images[0].alpha, 0.14f);
            EXPECT_EQ(images[0].blend, platform::kBlendLight);
            // Drawn about the centre of the scaled 64-pixel cell.
            EXPECT_EQ(images[0].x, float(300 - layer.half) + 32 * layer.scale);
            // The y is truncated after subtracting the half size and before the scaled half cell
            // is added.
            EXPECT_EQ(images[0].y, float(int(screenY - layer.half)) + 32 * layer.scale);
        }
    }
}

TEST_F(GameDrawTest, BirdIsDrawnAtItsPlaceTurnedByItsAngle) {
    state.bird.x = 500;
    state.bird.y = 1300;
    state.bird.angle = 30;
    state.scroll = 1000;
    const auto images = Record(DrawKind::Image, [&] { DrawBird(state); });
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].frame, 1);
    EXPECT_EQ(images[0].x, 500);  // top-left 468 plus half the 64-unit sprite
    // A y of 1300 at scroll 1000 lands at 300: the bird moves with the full scroll.
    EXPECT_EQ(images[0].y, 300);
    EXPECT_FLOAT_EQ(images[0].rotation, 30);
    EXPECT_FLOAT_EQ(images[0].scaleX, 1);
}

}  // namespace
