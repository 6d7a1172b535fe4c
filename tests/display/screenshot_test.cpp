/*
 * Tests CleanFileName, which removes characters that file systems refuse, and TakeScreenshot.
 * TakeScreenshot grabs the frame at the display's pixel size, makes it opaque and saves it as a
 * PNG named from the title and the time. It writes one log line per step and adds a "Saved
 * Screenshot" notification. The fixture opens the log and then moves into the 290 game folder, so
 * the tests check that the file lands in the data folder and that the current folder is left as it
 * was.
 */
#include "display/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/display_setup.h"
#include "display/frame.h"
#include "platform/graphics.h"
#include "platform/graphics_png_io.h"
#include "platform/testing/harness.h"
#include "shell/log.h"
#include "support/framework_fixture.h"
#include "support/temp_folder.h"

namespace {

struct CleanCase {
    const char* text;
    const char* cleaned;
};

class CleanFileNameTest : public testing::TestWithParam<CleanCase> {};

// The cases drop the colon, apostrophe and period and every listed character, keep spaces,
// parentheses and underscores, and turn an all-forbidden or empty name into an empty one.
TEST_P(CleanFileNameTest, DropsCharactersFileSystemsRefuse) {
    EXPECT_EQ(CleanFileName(GetParam().text), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanFileNameTest,
                         testing::Values(CleanCase{"One Heron Wren (Screenshot_09 Dec 2012_18:35:01)",
                                                   "One Heron Wren (Screenshot_09 Dec 2012_183501)"},
                                         CleanCase{"Heron's Wren v1.2", "Herons Wren v12"},
                                         CleanCase{"a#b'c,d`e.f\\g/h:i|j*k?l\"m", "abcdefghijklm"},
                                         CleanCase{"#',`.\\/:|*?\"", ""}, CleanCase{"", ""}));

// A 800x600 window drawn at 1280x960 units; the log in the data folder and
// the game folder current, as during a run.
class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        platform::harness::Reset();
        ASSERT_TRUE(testing_support::OpenStandardDisplay());
        notifications.clear();
        std::filesystem::create_directory("290");
        OpenLog();
        platform::ChangeDir("290/");
        // The pinned clock makes the saved file's name known in advance as name.
        platform::harness::SetFixedDateTime({2012, 12, 9, 18, 35, 1});
    }
    void TearDown() override {
        CloseLog();
        platform::CloseDisplay();
        platform::harness::Reset();
    }

    // Fills the back buffer with one colour at half alpha, which the file must not keep.
    static void FillScreen(int red, int green, int blue) {
        platform::ClearBackBuffer();
        platform::SetBlend(platform::kBlendSolid);
        platform::SetColour(red, green, blue);
        platform::SetAlpha(0.5f);
        platform::DrawRect(0, 0, 1280, 960);
    }

    // The log is closed first so every line is on disk before it is read; it stays closed
    // afterwards.
    std::vector<std::string> LogLines() {
        CloseLog();
        std::vector<std::string> lines;
        platform::ReadTextLines((folder.path() / "Debug.txt").string(), lines);
        return lines;
    }

    const std::string name = "One Heron Wren (Screenshot_09 Dec 2012_183501).png";
    testing_support::TempFolder folder;
};

TEST_F(ScreenshotTest, SavesDisplaySizedOpaqueFileInDataFolder) {
    FillScreen(10, 200, 30);
    TakeScreenshot();

    platform::gfx::RgbaPixels file;
    ASSERT_TRUE(platform::gfx::ReadPng((folder.path() / name).string(), file));
    EXPECT_EQ(file.width, 800);
    EXPECT_EQ(file.height, 600);
    bool allOpaque = true;
    // The pixels are RGBA, so every fourth byte from index 3 is an alpha.
    for (size_t i = 3; i < file.bytes.size(); i += 4) allOpaque = allOpaque && file.bytes[i] == 255;
    EXPECT_TRUE(allOpaque);
    // The centre pixel (400, 300) of the 800-wide file starts at byte (300 * 800 + 400) * 4 =
    // 961600.
    const size_t middle = (size_t(300) * 800 + 400) * 4;
    EXPECT_GT(file.bytes[middle + 1], file.bytes[middle]);  // the picture, green, not the message

    EXPECT_EQ(std::filesystem::path(platform::CurrentDir()).filename(), "290");
    // Blank lines frame the steps, and the 1 after the last step is the save's result.
    const std::vector<std::string> expected = {"",
                                               "\tScreenshot",
                                               "\tGrabbing Screenshot",
                                               "\tSaving Screenshot : " + name,
                                               "\tSaved Screenshot 1",
                                               ""};
    EXPECT_EQ(LogLines(), expected);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications.back().txt, "Saved Screenshot");
    EXPECT_EQ(notifications.back().c, 1);
}

// The offscreen back buffer is always opaque, so the pass is checked on a pixmap made translucent.
TEST_F(ScreenshotTest, OpaquePassKeepsColourAndSetsAlpha) {
    // A 3x2 pixmap gets pixels with 00 and 7F in the top byte. MakeOpaque must set that byte to FF
    // and keep the low three bytes.
    const platform::Handle pixmap = platform::GrabPixmap(0, 0, 3, 2);
    platform::WritePixel(pixmap, 2, 1, 0x00123456u);
    platform::WritePixel(pixmap, 0, 0, 0x7Fabcdefu);
    MakeOpaque(pixmap);
    EXPECT_EQ(platform::ReadPixel(pixmap, 2, 1), 0xFF123456u);
    EXPECT_EQ(platform::ReadPixel(pixmap, 0, 0), 0xFFabcdefu);
    platform::FreePixmap(pixmap);
}

// Both shots fall in the same second and so share one name, so the second file replaces the first.
// Byte 2 is the first pixel's blue and byte 0 its red.
TEST_F(ScreenshotTest, SecondShotInSameSecondReplacesFirst) {
    FillScreen(200, 0, 0);
    TakeScreenshot();
    FillScreen(0, 0, 200);
    TakeScreenshot();

    platform::gfx::RgbaPixels file;
    ASSERT_TRUE(platform::gfx::ReadPng((folder.path() / name).string(), file));
    EXPECT_GT(file.bytes[2], file.bytes[0]);  // blue now
}

TEST_F(ScreenshotTest, UnwritableFileLogsZeroAndStillNotifies) {
    // With a folder already at that path the PNG cannot be written. The log still has six lines,
    // with the fifth reporting 0, the current folder is unchanged and the notification is still
    // added.
    std::filesystem::create_directory(folder.path() / name);  // nothing can be saved under this name
    FillScreen(10, 200, 30);
    TakeScreenshot();

    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "\tSaved Screenshot 0");
    EXPECT_EQ(std::filesystem::path(platform::CurrentDir()).filename(), "290");
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications.back().txt, "Saved Screenshot");
}

}  // namespace
