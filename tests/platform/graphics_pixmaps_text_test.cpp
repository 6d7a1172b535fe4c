// Pixmaps (grabs, pixels, PNG saving) and TrueType text.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

using namespace platform;

// The rectangle's corner sits at its given point. At 0.625 display pixels a unit, 640 and 480
// become 400 and 300, and 128 by 96 units become 80 by 60 pixels.
TEST_F(GraphicsTest, GrabsHaveDisplayPixelsNotVirtualUnits) {
    EXPECT_EQ(DisplayPixelWidth(), 800);
    EXPECT_EQ(DisplayPixelHeight(), 600);
    EXPECT_EQ(VirtualWidth(), 1280);
    SetColour(255, 0, 0);
    DrawRect(640, 480, 128, 96);  // display pixels 400..480 x 300..360
    Handle grab = GrabPixmap(0, 0, DisplayPixelWidth(), DisplayPixelHeight());
    ASSERT_NE(grab, 0);
    EXPECT_EQ(PixmapWidth(grab), 800);
    EXPECT_EQ(PixmapHeight(grab), 600);
    // Pixels 479 and 359 are the last inside, and 480 and 399 are just outside, so the rectangle
    // covers its right edge exclusively and starts exactly at 400.
    EXPECT_EQ(ReadPixel(grab, 440, 330) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(ReadPixel(grab, 479, 359) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(ReadPixel(grab, 480, 330) & 0xFFFFFFu, 0u);
    EXPECT_EQ(ReadPixel(grab, 399, 330) & 0xFFFFFFu, 0u);

    // Reading back unmasked shows the alpha byte is stored along with the colour.
    WritePixel(grab, 3, 4, 0x12345678u);
    EXPECT_EQ(ReadPixel(grab, 3, 4), 0x12345678u);
    // Each of these points lies one step outside the 800x600 pixmap. Writes there change nothing,
    // and reads give 0.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {800, 0}, {0, 600}}) {
        WritePixel(grab, x, y, 0xFFFFFFFFu);  // ignored
        EXPECT_EQ(ReadPixel(grab, x, y), 0u);
    }
    FreePixmap(grab);
    // A freed handle reports width 0 and reads 0 instead of failing.
    EXPECT_EQ(PixmapWidth(grab), 0);
    EXPECT_EQ(ReadPixel(grab, 0, 0), 0u);
    // A grab with no width gives no pixmap (handle 0).
    EXPECT_EQ(GrabPixmap(0, 0, 0, 10), 0);
}

TEST_F(GraphicsTest, PngSaveRoundTripsAtEveryLevelAndFailsCleanly) {
    auto colour = [](int x, int y) { return 0xFF000000u | uint32_t(x * 60) << 16 | uint32_t(y * 80) << 8 | 0x33u; };
    // Levels 0 and 9 are the two ends of zlib's compression range.
    for (int level : {0, 9}) {
        std::string name = "round" + std::to_string(level) + ".png";
        MakePng(name, 4, 3, colour);
        // The image is loaded without kImageMasked, so every pixel is drawn as stored.
        Handle image = LoadImage(name, 0);
        ASSERT_NE(image, 0) << level;
        EXPECT_EQ(ImageWidth(image), 4);
        EXPECT_EQ(ImageHeight(image), 3);
        // Drawn at one unit a pixel, the picture comes back pixel for pixel.
        SetVirtualResolution(800, 600);
        ClearBackBuffer();
        // Images are drawn about their centre, so a centre of (2, 1.5) puts the 4x3 picture's
        // top-left texel on display pixel (0, 0).
        DrawImage(image, 2, 1.5f, 0);
        Handle grab = GrabPixmap(0, 0, 4, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) EXPECT_EQ(ReadPixel(grab, x, y) & 0xFFFFFFu, colour(x, y) & 0xFFFFFFu);
        }
        FreePixmap(grab);
        SetVirtualResolution(1280, 960);
    }

    // This grab only serves as a real pixmap for the failing saves below.
    Handle grab = GrabPixmap(0, 0, 8, 8);
    std::filesystem::create_directory("folder.png");
    EXPECT_FALSE(SavePixmapPng(grab, "no such folder/shot.png", 9));
    EXPECT_FALSE(SavePixmapPng(grab, "folder.png", 9));  // a folder is in the way
    // Handle 0 is no pixmap, so the save fails before any file is created.
    EXPECT_FALSE(SavePixmapPng(0, "none.png", 9));
    EXPECT_FALSE(std::filesystem::exists("none.png"));
    // Nothing half-written is left behind.
    int files = 0;
    // Only regular files count, so the folder.png directory is left out. The figure of 2 relies on
    // the fixture's fresh temporary folder.
    for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
    EXPECT_EQ(files, 2);  // round0.png and round9.png
    FreePixmap(grab);
}

class TextTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        font_ = LoadFont(kFont, 32, 4);
        ASSERT_NE(font_, 0);
        // One unit a display pixel, so Drawn's grab coordinates match the text's own.
        SetVirtualResolution(800, 600);
    }
    // Pixels lit when text is drawn at (100, 100).
    static std::vector<bool> Drawn(const std::string& text) {
        ClearBackBuffer();
        DrawText(100, 100, text);
        // The grab starts ten pixels above the text's position, so marks above it, such as an
        // accent, are caught.
        Handle grab = GrabPixmap(100, 90, 60, 60);
        std::vector<bool> lit;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) lit.push_back((ReadPixel(grab, x, y) & 0xFFFFFFu) != 0);
        }
        FreePixmap(grab);
        return lit;
    }
    static constexpr const char* kFont = HERON_DATA_DIR "/Common/November.ttf";
    Handle font_ = 0;
};

TEST_F(TextTest, MeasuresAndDrawsLatin1) {
    // The fixture's reset selects font 0, which measures as nothing.
    EXPECT_EQ(TextWidth("Heron"), 0);  // no font chosen yet
    SetFont(font_);
    EXPECT_GT(TextWidth("Heron"), 0);
    // The width of the joined text is the sum of its parts, so no spacing is added between
    // neighbouring characters.
    EXPECT_EQ(TextWidth("Heron Wren"), TextWidth("Heron") + TextWidth(" ") + TextWidth("Wren"));
    EXPECT_NEAR(TextHeight("x"), 32, 1);  // a font's size is its line height
    // An empty text still measures one line high.
    EXPECT_EQ(TextHeight(""), TextHeight("x"));

    // 0xE9 is e acute: the same width as e, an accent on top.
    EXPECT_EQ(TextWidth("\xE9"), TextWidth("e"));
    std::vector<bool> plain = Drawn("e"), acute = Drawn("\xE9");
    EXPECT_NE(plain, acute);
    EXPECT_GT(std::count(acute.begin(), acute.end(), true), std::count(plain.begin(), plain.end(), true));
}

TEST_F(TextTest, DamagedFontAndOldHandlesGiveNothing) {
    std::ofstream("bad.ttf") << "definitely not a font";
    EXPECT_EQ(LoadFont("bad.ttf", 32, 4), 0);
    EXPECT_EQ(LoadFont("missing.ttf", 32, 4), 0);
    SetFont(font_);
    // The freed handle stays selected. From then on, measuring gives 0 and drawing leaves the
    // screen black.
    FreeFont(font_);
    EXPECT_EQ(TextWidth("Heron"), 0);
    EXPECT_EQ(TextHeight("Heron"), 0);
    std::vector<bool> lit = Drawn("Heron");
    EXPECT_EQ(std::count(lit.begin(), lit.end(), true), 0);
}

}  // namespace
}  // namespace graphics_test
