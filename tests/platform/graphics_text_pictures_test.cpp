// Turned text drawn as one picture of the whole text, against the same text
// drawn a turned quad per glyph, on both back-ends; and the kept pictures:
// bounded in bytes, freed with their font and with the display.
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "picture_compare.h"
#include "platform/testing/harness.h"

namespace graphics_test {
namespace {

using namespace platform;

constexpr int kWidth = 800, kHeight = 600;

class TextPicturesTest : public GraphicsTest {
protected:
    void TearDown() override {
        harness::DrawTurnedTextByGlyphs(false);
        GraphicsTest::TearDown();
    }

    // Opens the display on a back-end (the program's numbers); false when
    // that back-end is not available here.
    static bool ReopenOn(int backend, const std::string& name) {
        CloseDisplay();
        SelectBackend(backend);
        EXPECT_TRUE(OpenDisplay(kWidth, kHeight, 0, 60)) << LastDisplayError();
        SetVirtualResolution(1280, 960);
        SetAutoMidHandle(true);
        const std::string active = ActiveRendererName();
        return active == name || (name == "opengl" && active == "opengles2");
    }

    static uint64_t PictureBytes() { return harness::CountRendererShortcuts().textPictureBytes; }

    static constexpr const char* kFontFile = HERON_DATA_DIR "/Common/SVBasicManual.ttf";
};

// A screen of turned texts: the pause menu's kind (alpha 0.4, the wobbling
// scale) and more, at many angles, in a smoothed and a hard-edged font.
// nudge moves every text right and down by that many virtual units.
void DrawTextTable(Handle smoothed, Handle hard, float nudge = 0) {
    const char* const texts[] = {"One Heron Wren \xE9t\xE9 290", "Paused", "Wij", "Ag 0123456789"};
    const float angles[] = {3, 45, 97, 200, 330};
    struct Look {
        float scaleX, scaleY, alpha;
        int red, green, blue;
        Handle font;
    };
    const Look looks[] = {
        {1.5f, 1.5f, 0.4f, 250, 100, 150, smoothed},
        {1.0f, 2.0f, 0.4f, 50, 200, 250, smoothed},
        {2.0f, 1.2f, 1.0f, 255, 255, 255, smoothed},
        {1.2f, 1.2f, 1.0f, 255, 255, 0, hard},
    };
    ClearBackBuffer();
    int k = 0;
    for (const Look& look : looks) {
        SetFont(look.font);
        SetScale(look.scaleX, look.scaleY);
        SetAlpha(look.alpha);
        SetColour(look.red, look.green, look.blue);
        for (const char* text : texts) {
            for (float angle : angles) {
                SetRotation(angle + float(k));
                DrawText(float(80 + (k * 173) % 1120) + nudge, float(60 + (k * 97) % 840) + nudge, text);
                ++k;
            }
        }
    }
    SetRotation(0);
    SetScale(1, 1);
    SetAlpha(1);
    SetColour(255, 255, 255);
}

TEST_F(TextPicturesTest, WholeTextsLookLikeGlyphByGlyphOnBothBackEnds) {
    struct Case {
        int backend;
        const char* name;
    };
    for (const Case& c : {Case{2, "software"}, Case{0, "opengl"}}) {
        SCOPED_TRACE(c.name);
        if (!ReopenOn(c.backend, c.name)) continue;  // no OpenGL here: the software case still ran
        const Handle smoothed = LoadFont(kFontFile, 32, 4);
        const Handle hard = LoadFont(kFontFile, 24, 0);
        ASSERT_NE(smoothed, 0);
        ASSERT_NE(hard, 0);
        harness::DrawTurnedTextByGlyphs(true);
        DrawTextTable(smoothed, hard);
        const Picture before = GrabScreen(kWidth, kHeight);
        harness::DrawTurnedTextByGlyphs(false);
        DrawTextTable(smoothed, hard);
        const Picture after = GrabScreen(kWidth, kHeight);
        EXPECT_GT(PictureBytes(), 0u) << "turned texts were drawn as pictures";

        const PictureDifference d = Compare(before, after);
        EXPECT_GT(d.drawn, kWidth * kHeight / 10) << "the table covers a good part of the screen";
        if (c.backend == 0) {
            EXPECT_EQ(d.worstAwayFromEdges, 0) << "at " << d.firstX << "," << d.firstY;
            // Filtered: the letters' soft edges differ by a few levels. A
            // few pixels in ten thousand differ more: glyph by glyph, a
            // letter's fringe was cut off at the side of its box (which ends
            // at its last inked column), where now it fades out.
            EXPECT_LT(d.overEight, kWidth * kHeight / 100);
            EXPECT_LE(d.overFortyEight, kWidth * kHeight / 2000) << "worst " << d.worstAtEdges;
        } else {
            // Nearest pixels, and SDL's software renderer puts each glyph's
            // corners on whole pixels: the old drawing's letters sit up to a
            // pixel off their places, each its own way, and moving it all by a
            // sixteenth of a pixel already changes 1.6 % of the screen by
            // more than 8 levels; in scaled texts a letter's stroke moves by
            // more than a pixel, so even the insides of letters differ. The
            // fair bound is the old drawing itself: the whole texts may
            // differ from it no more than it differs from itself moved by a
            // pixel.
            harness::DrawTurnedTextByGlyphs(true);
            DrawTextTable(smoothed, hard, 1.0f * 1280 / kWidth);
            const PictureDifference onePixel = Compare(before, GrabScreen(kWidth, kHeight));
            EXPECT_LE(d.overEight, onePixel.overEight);
            EXPECT_LE(d.overFortyEight, onePixel.overFortyEight);
            EXPECT_NEAR(DrawnPixels(after), d.drawn, d.drawn / 10);
        }
        // HERON_PICTURE_DIR keeps the two pictures side by side for a person to look at.
        if (const char* folder = std::getenv("HERON_PICTURE_DIR")) {
            SaveSideBySide(before, after, std::string(folder) + "/turned_text_" + c.name + ".png");
        }
    }
}

TEST_F(TextPicturesTest, KeptPicturesStayWithinTheirBudgetEvenWithinOneFrame) {
    // Long texts, each its own picture of some hundreds of kilobytes: more of
    // them in one frame than the budget holds, so pictures go while draws
    // that use them are still queued.
    const Handle font = LoadFont(kFontFile, 32, 4);
    ASSERT_NE(font, 0);
    SetFont(font);
    SetScale(0.3f, 0.3f);
    SetAlpha(0.6f);
    auto drawLongTexts = [] {
        ClearBackBuffer();
        for (int k = 0; k < 60; ++k) {
            SetRotation(float(7 + k * 11));
            DrawText(float(100 + (k * 131) % 1000), float(80 + (k * 71) % 800),
                     std::to_string(k) + std::string(90, char('A' + k % 26)));
        }
    };
    harness::DrawTurnedTextByGlyphs(true);
    drawLongTexts();
    const Picture before = GrabScreen(kWidth, kHeight);
    harness::DrawTurnedTextByGlyphs(false);
    drawLongTexts();
    const Picture after = GrabScreen(kWidth, kHeight);

    EXPECT_GT(PictureBytes(), 0u);
    EXPECT_LE(PictureBytes(), uint64_t(8) << 20);
    const PictureDifference d = Compare(before, after);
    EXPECT_EQ(d.worstAwayFromEdges, 0) << "at " << d.firstX << "," << d.firstY;
    EXPECT_NEAR(DrawnPixels(after), d.drawn, d.drawn / 10);
}

TEST_F(TextPicturesTest, PicturesGoWithTheirFontAndWithTheDisplay) {
    const Handle first = LoadFont(kFontFile, 32, 4);
    const Handle second = LoadFont(kFontFile, 20, 4);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    SetRotation(30);
    SetFont(first);
    DrawText(100, 100, "Heron");
    const uint64_t firstOnly = PictureBytes();
    EXPECT_GT(firstOnly, 0u);
    DrawText(300, 100, "Heron");  // the same text again: the same picture
    EXPECT_EQ(PictureBytes(), firstOnly);
    SetFont(second);
    DrawText(100, 300, "Heron");
    EXPECT_GT(PictureBytes(), firstOnly);
    // Upright text is drawn glyph by glyph and keeps no picture.
    SetRotation(0);
    const uint64_t turnedOnes = PictureBytes();
    DrawText(100, 500, "Upright");
    EXPECT_EQ(PictureBytes(), turnedOnes);

    FreeFont(first);
    EXPECT_LT(PictureBytes(), turnedOnes);
    EXPECT_GT(PictureBytes(), 0u);
    Present(false);
    CloseDisplay();
    EXPECT_EQ(PictureBytes(), 0u);
    ASSERT_TRUE(OpenDisplay(kWidth, kHeight, 0, 60)) << LastDisplayError();
}

}  // namespace
}  // namespace graphics_test
