// The common assets: font faces and sizes by display width, and the start-up
// chime that only the first loading of the run plays.
#include <gtest/gtest.h>

#include <string>

#include "audio/effects.h"
#include "display/assets.h"
#include "display/display_setup.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "support/framework_fixture.h"
#include "support/stand_in_identity.h"

namespace {

class AssetsLoadingTest : public testing_support::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(platform::InitPlatform());
        platform::ChangeDir(gameFolder().string());
    }
    void TearDown() override {
        platform::ChangeDir(base().string());
        FrameworkTest::TearDown();
    }
    // Opens a window of the given width (4:3) as display setup would.
    static void OpenDisplayOfWidth(int width) {
        displayWidth = width;
        displayHeight = width * 3 / 4;
        ASSERT_TRUE(platform::OpenDisplay(displayWidth, displayHeight, 0, 60));
        platform::SetVirtualResolution(1280, 960);
    }
    // True when font draws like the face file loaded at pixelSize.
    static bool SameFont(platform::Handle font, const std::string& faceFile, int pixelSize) {
        const std::string sample = "Heron Wren 0123 WWmm";
        platform::Handle reference = platform::LoadFont("../Common/" + faceFile, pixelSize, 4);
        platform::SetFont(reference);
        const int width = platform::TextWidth(sample), height = platform::TextHeight(sample);
        platform::SetFont(font);
        const bool same = reference != 0 && platform::TextWidth(sample) == width &&
                          platform::TextHeight(sample) == height;
        platform::FreeFont(reference);
        platform::SetFont(0);
        return same;
    }
};

TEST_F(AssetsLoadingTest, FontFaceAndSizesFollowTheDisplayWidth) {
    struct Case {
        int width;
        float factor, smallFactor;
        const char* mainFace;
        int slot1, slot2, slot9, family1Size8;
    };
    const Case cases[] = {
        {1024, 1.0f, 1.0f, "November.ttf", 24, 16, 14, 96},
        {800, 1.2f, 1.4f, "SVBasicManual.ttf", 28, 22, 16, 115},
        {640, 1.2f, 1.4f, "SVBasicManual.ttf", 28, 22, 16, 115},
        {512, 1.5f, 2.0f, "SVBasicManual.ttf", 36, 32, 21, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        OpenDisplayOfWidth(c.width);
        LoadCommonAssets();
        EXPECT_FLOAT_EQ(fontFactor, c.factor);
        EXPECT_FLOAT_EQ(smallFontFactor, c.smallFactor);
        EXPECT_TRUE(SameFont(namedFonts[1], c.mainFace, c.slot1));
        EXPECT_TRUE(SameFont(namedFonts[2], c.mainFace, c.slot2));
        EXPECT_TRUE(SameFont(namedFonts[9], c.mainFace, c.slot9));
        EXPECT_TRUE(SameFont(namedFonts[5], "Blue Highway.ttf", int(96 * c.factor)));
        EXPECT_TRUE(SameFont(namedFonts[10], "Acknowledge TT BRK.ttf", 112));  // never scaled
        EXPECT_TRUE(SameFont(fontFamilies[8], c.mainFace, c.family1Size8));
        EXPECT_TRUE(SameFont(fontFamilies[20], "Acknowledge TT BRK.ttf", int(8 * c.factor)));
        for (int empty : {9, 19, 29, 30, 99}) EXPECT_EQ(fontFamilies[empty], 0) << empty;
        EXPECT_TRUE(platform::FileExists("gfx.png"));  // back in the game folder
        platform::CloseDisplay();
    }
}

TEST_F(AssetsLoadingTest, OnlyTheFirstLoadingPlaysTheChime) {
    Settings[setting::Sound] = 50;
    Settings[setting::Master] = 80;
    OpenDisplayOfWidth(1024);
    LoadCommonAssets();
    EXPECT_EQ(displayReady, 1);
    const platform::Handle chime = ChannelTable[256];
    ASSERT_NE(chime, 0);
    const platform::ChannelInfo info = platform::AudioGetChannelInfo(chime);
    EXPECT_EQ(info.sound, badgeSound);
    EXPECT_NEAR(info.volume, 0.4f, 1e-6f);
    EXPECT_TRUE(info.playing);
    EXPECT_NE(iconsSmooth, 0);
    EXPECT_NE(badgeImage, 0);

    // "Apply" reopens the display and reloads everything, silently.
    // Every reloading used to keep the sound of the one before for the whole run.
    const platform::Handle firstBadgeSound = badgeSound;
    platform::CloseDisplay();
    ChannelTable[256] = 0;
    OpenDisplayOfWidth(1024);
    LoadCommonAssets();
    EXPECT_EQ(ChannelTable[256], 0);
    EXPECT_NE(badgeSound, 0);
    EXPECT_EQ(platform::AudioCue(firstBadgeSound), 0) << "the sound of the first loading is still held";
    EXPECT_NE(iconsSmooth, 0);
    EXPECT_NE(badgeImage, 0);
}

// The logo is the one the game names, whatever its title says.
TEST_F(AssetsLoadingTest, TheLogoIsTheOneTheGameNames) {
    const struct {
        const char* file;
        int width;  // of the picture in Common/
    } cases[] = {{"logo.png", 400}, {"icons.png", 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        GameIdentity identity = testing_support::StandInIdentity();
        identity.titleMain = "Spool Set";  // a title the logo was once chosen by
        identity.seriesLogo = c.file;
        testing_support::PlugInTestIdentity(identity);
        OpenDisplayOfWidth(1024);
        LoadCommonAssets();
        ASSERT_NE(logoImage, 0);
        EXPECT_EQ(platform::ImageWidth(logoImage), c.width);
        platform::CloseDisplay();
    }
    testing_support::PlugInTestIdentity(testing_support::StandInIdentity());
}

}  // namespace
