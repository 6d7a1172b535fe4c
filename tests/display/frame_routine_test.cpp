/*
 * Checks FinishFrame, the per-frame routine, against the fixture's manual clock and draw recorder.
 * Each test sets the shared globals it depends on, such as Settings, pauseState, frameToggle and
 * smoothedFps. It then drives keys, pointer and close requests through the harness. Results are
 * read back from frameMs, the recorded draws, the notifications list, the setup file or
 * FinishFrame's return value. The pause-menu tests run the menu inside one FinishFrame call and
 * steer it with frame and idle hooks that are cleared before the test ends.
 */
#include <algorithm>
#include <filesystem>

#include "display/draw_helpers.h"
#include "frame_fixture.h"
#include "platform/key_codes.h"
#include "platform/testing/draw_recorder.h"
#include "program/closing_screen.h"
#include "shell/settings.h"

namespace {

using platform::DrawKind;
using FrameRoutineTest = FrameScreenTest;

// Each call sleeps until 15 ms have passed since lastFrameMs, so the manual clock moves exactly 15
// ms and frameMs records that span.
TEST_F(FrameRoutineTest, PacingHoldsEveryFrameToAtLeast15Ms) {
    for (int frame = 0; frame < 5; ++frame) {
        const uint32_t before = platform::MilliSecs();
        FinishFrame(0);
        EXPECT_EQ(frameMs, 15);
        EXPECT_EQ(platform::MilliSecs() - before, 15u);
    }
    // A frame already late still sleeps once.
    lastFrameMs -= 100;
    const uint32_t before = platform::MilliSecs();
    FinishFrame(0);
    EXPECT_EQ(platform::MilliSecs() - before, 1u);
    EXPECT_EQ(frameMs, 101);
}

TEST_F(FrameRoutineTest, SmoothedRateMovesAThirdOfTheWayToTheFrameRate) {
    // A slow present lengthens the frame beyond the paced 15 ms.
    const struct {
        uint32_t presentMs;
        int frameMs, fps;
    } cases[] = {{0, 15, (66 + 120) / 3}, {5, 20, 56}, {85, 100, 43}};
    for (const auto& c : cases) {
        smoothedFps = 60;
        platform::harness::SetFrameCost(c.presentMs);
        FinishFrame(0);
        EXPECT_EQ(frameMs, c.frameMs);
        EXPECT_EQ(smoothedFps, c.fps);
    }
}

TEST_F(FrameRoutineTest, NotificationsStackUpwardAndTurnFromYellowToBlack) {
    // Text no taller than the 14-unit lines (taller text: notifications_test.cpp).
    platform::FreeFont(namedFonts[3]);
    namedFonts[3] = platform::LoadFont(std::string(HERON_DATA_DIR) + "/Common/SVBasicManual.ttf", 11, 4);
    platform::SetFont(namedFonts[3]);
    ASSERT_LE(platform::TextHeight("one"), 14);
    // Each FinishFrame adds one tick, so the two calls below leave tick 2; the first notification
    // added is drawn lowest, at 944, and each later one 14 units higher.
    for (const char* text : {"one", "two", "three"}) AddNotification(text, 1);
    std::vector<platform::DrawRecord> boxes = FrameDraws(DrawKind::Rect);
    std::vector<platform::DrawRecord> texts = FrameDraws(DrawKind::Text);  // a second frame: tick 2
    ASSERT_EQ(boxes.size(), 3u);
    ASSERT_EQ(texts.size(), 3u);
    const float places[3] = {944, 930, 916};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i].x, 0);
        EXPECT_EQ(boxes[i].y, places[i]);
        EXPECT_EQ(boxes[i].red, 255);
        EXPECT_EQ(boxes[i].green, 255);
        EXPECT_EQ(boxes[i].blue, 0);
        EXPECT_FLOAT_EQ(boxes[i].alpha, 0.7f);
        EXPECT_EQ(texts[i].y, places[i]);
        EXPECT_EQ(texts[i].red, 0);
        EXPECT_FLOAT_EQ(texts[i].alpha, 1);
    }
    // Measures with the same 11-point font the notifications were drawn in, so the box size can be
    // compared with the text size.
    platform::SetFont(namedFonts[3]);
    EXPECT_EQ(boxes[0].width, platform::TextWidth("one"));
    EXPECT_EQ(boxes[0].height, platform::TextHeight("one"));
    EXPECT_EQ(notifications.front().tick, 2);

    // Frames 3 to 59 advance the tick, and the FrameDraws call below is tick 60, by which the box
    // has turned black and the text white.
    for (int frame = 3; frame < 60; ++frame) FinishFrame(0);
    boxes = FrameDraws(DrawKind::Rect);  // tick 60
    EXPECT_EQ(boxes[0].red, 0);
    EXPECT_FLOAT_EQ(boxes[0].alpha, 0.7f);
    texts = FrameDraws(DrawKind::Text);
    EXPECT_EQ(texts[0].red, 255);
    EXPECT_EQ(texts[0].blue, 255);
}

TEST_F(FrameRoutineTest, NotificationLeavesInTheFrameItsTickReaches180) {
    AddNotification("saved", 1);
    // After 179 frames the notification is still listed at tick 179; the next frame draws it once
    // more and then drops it.
    for (int frame = 1; frame < 180; ++frame) FinishFrame(0);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications.front().tick, 179);
    EXPECT_EQ(FrameDraws(DrawKind::Text).size(), 1u) << "drawn in its last frame";
    EXPECT_TRUE(notifications.empty());
}

TEST_F(FrameRoutineTest, F12SwitchesTheOverlayOnAndOff) {
    spriteCount[1] = 7;
    spriteBudget[1] = 900;
    // The overlay toggles only on a fresh press: holding F12 keeps it on, and a release followed
    // by a press turns it off. It shows spriteCount[1] over spriteBudget[1] and the smoothed rate.
    platform::harness::SetKey(key::F12, true);
    std::vector<platform::DrawRecord> texts = FrameDraws(DrawKind::Text);
    EXPECT_EQ(overlayOn, 1);
    const auto line = [&](const std::string& text) {
        return std::find_if(texts.begin(), texts.end(), [&](const auto& d) { return d.text == text; });
    };
    ASSERT_NE(line("Hit F12 to remove this"), texts.end());
    EXPECT_EQ(line("Hit F12 to remove this")->x, 2);
    EXPECT_EQ(line("Hit F12 to remove this")->y, 150);
    EXPECT_FLOAT_EQ(line("Hit F12 to remove this")->scaleX, 1.5f);
    ASSERT_NE(line("Drawn Images : 7/900"), texts.end());
    EXPECT_EQ(line("Drawn Images : 7/900")->y, 80);
    EXPECT_NE(line("60"), texts.end()) << "the frame rate at the top";

    EXPECT_FALSE(FrameDraws(DrawKind::Text).empty()) << "held, not hit again: stays on";
    platform::harness::SetKey(key::F12, false);
    platform::harness::SetKey(key::F12, true);
    EXPECT_TRUE(FrameDraws(DrawKind::Text).empty());
    EXPECT_EQ(overlayOn, 0);
}

TEST_F(FrameRoutineTest, TabSwitchesTheSettingsPanelAndWritesTheSetupFile) {
    platform::harness::SetKey(key::Tab, true);
    FinishFrame(0);
    EXPECT_EQ(settingsOpen, 1);
    const std::filesystem::path setupFile = folder_.path() / "Setup.ini";
    EXPECT_TRUE(std::filesystem::exists(setupFile));
    // Removing the file between the two presses shows that closing the panel writes Setup.ini
    // again, not only opening it.
    std::filesystem::remove(setupFile);
    platform::harness::SetKey(key::Tab, false);
    platform::harness::SetKey(key::Tab, true);
    FinishFrame(0);
    EXPECT_EQ(settingsOpen, 0);
    EXPECT_TRUE(std::filesystem::exists(setupFile));
}

TEST_F(FrameRoutineTest, PointerIconAndStoredPointerPosition) {
    platform::harness::SetPointer(100, 200);
    std::vector<platform::DrawRecord> images = FrameDraws(DrawKind::Image, 1);
    ASSERT_EQ(images.size(), 1u);
    // The icon is frame 63, drawn 12 units right of and below the pointer; it appears when
    // FinishFrame is asked for it or when settingsOpen is set.
    EXPECT_EQ(images[0].frame, 63);
    EXPECT_EQ(images[0].x, 112);
    EXPECT_EQ(images[0].y, 212);
    EXPECT_EQ(pointerX, 100);
    EXPECT_EQ(pointerY, 200);
    EXPECT_TRUE(FrameDraws(DrawKind::Image, 0).empty());
    settingsOpen = 1;
    EXPECT_EQ(FrameDraws(DrawKind::Image, 0).size(), 1u) << "the settings panel needs the pointer";
}

TEST_F(FrameRoutineTest, EscapeWithoutAGameDoesNothing) {
    platform::harness::SetKey(key::Escape, true);
    // With pauseState at kPauseNone, Escape opens no menu and FinishFrame returns 0.
    EXPECT_EQ(FinishFrame(0), 0);
    EXPECT_EQ(pauseState, kPauseNone);
}

// Plays the keys into the pause menu one per odd menu frame, letting go on
// the even ones; the Escape that opened it is let go while it waits.
void ScriptPauseMenu(const std::vector<int>& keys, int& menuFrames) {
    platform::harness::SetIdleHook([] { platform::harness::SetKey(key::Escape, false); });
    const long long before = platform::harness::PresentCount();
    // Frames count the presents made since the script was set up: with keys {Down, Space}, frame 1
    // presses Down, 2 releases, 3 presses Space, 4 releases. keys is captured by copy because the
    // hook outlives this call, while menuFrames is a reference the caller keeps alive until the
    // hook is cleared.
    platform::harness::SetFrameHook([keys, before, &menuFrames](long long count) {
        const long long frame = count - before;
        if (pauseState == kPauseRunning) ++menuFrames;
        if (frame % 2 == 0) platform::harness::ReleaseAllKeys();
        else if (size_t(frame / 2) < keys.size()) platform::harness::SetKey(keys[size_t(frame / 2)], true);
        // If no key has closed the menu by frame 50, the test fails and Escape is pressed so the
        // menu can close and FinishFrame return.
        if (frame == 50) {
            ADD_FAILURE() << "the pause menu never closed";
            platform::harness::SetKey(key::Escape, true);
        }
    });
}

TEST_F(FrameRoutineTest, EscapeInAGameRunsThePauseMenuAndHandsBackItsResult) {
    displayWidth = 160;
    displayHeight = 120;
    const struct {
        const char* name;
        std::vector<int> keys;
        int result;
    } cases[] = {{"continue", {key::Space}, 1}, {"quit", {key::Down, key::Space}, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int menuFrames = 0;
        ScriptPauseMenu(c.keys, menuFrames);
        pauseState = kPauseAvailable;
        platform::harness::SetKey(key::Escape, true);
        EXPECT_EQ(FinishFrame(0), c.result);
        EXPECT_EQ(menuFrames, 2 * int(c.keys.size())) << "one menu frame for each scripted key and each release";
        EXPECT_EQ(pauseState, kPauseAvailable);
        EXPECT_EQ(FinishFrame(0), 0) << "the result is handed back once";
    }
    platform::harness::SetFrameHook(nullptr);
    platform::harness::SetIdleHook(nullptr);
}

TEST_F(FrameRoutineTest, SlowSystemLooksAtEscapeOnlyOnPresentedFrames) {
    displayWidth = 160;
    displayHeight = 120;
    Settings[setting::ESS] = 1;
    frameToggle = 1;
    pauseState = kPauseAvailable;
    int menuFrames = 0;
    ScriptPauseMenu({key::Space}, menuFrames);
    platform::harness::SetKey(key::Escape, true);
    // With ESS on and frameToggle 1 this frame is not presented and Escape is not looked at; the
    // next one is presented, opens the menu and returns 1 from the scripted Space.
    EXPECT_EQ(FinishFrame(0), 0);
    EXPECT_EQ(menuFrames, 0) << "no menu on the frame that is not presented";
    EXPECT_EQ(FinishFrame(0), 1);
    EXPECT_GT(menuFrames, 0);
    platform::harness::SetFrameHook(nullptr);
    platform::harness::SetIdleHook(nullptr);
}

TEST_F(FrameRoutineTest, SlowSystemPresentsEveryOtherFrame) {
    Settings[setting::ESS] = 1;
    for (int frame = 0; frame < 6; ++frame) FinishFrame(0);
    // With ESS on, six frames present three times, and frameToggle alternates to end at 0.
    EXPECT_EQ(platform::harness::PresentCount(), 3);
    EXPECT_EQ(frameToggle, 0);
}

TEST_F(FrameRoutineTest, AltF4OrACloseRequestRunsTheClosingScreen) {
    // With no closing screen plugged in, a close request is left alone. With ClosingScreen, Alt+F4
    // with either Alt key or a close request ends the process, which the fixture's ThrowOnExit
    // turns into ProcessExit.
    PlugInClosingScreen(nullptr);
    platform::harness::RequestClose(true);
    EXPECT_NO_THROW(FinishFrame(0)) << "nothing to close with yet";
    PlugInClosingScreen(ClosingScreen);
    const std::vector<std::vector<int>> closers = {{key::F4, key::LeftAlt}, {key::F4, key::RightAlt}, {}};
    for (const auto& keys : closers) {
        // Keys from the previous case are released first, so each case presses only its own
        // combination.
        platform::harness::ReleaseAllKeys();
        for (int k : keys) platform::harness::SetKey(k, true);
        platform::harness::RequestClose(keys.empty());
        EXPECT_THROW(FinishFrame(0), platform::harness::ProcessExit);
    }
    platform::harness::ReleaseAllKeys();
    platform::harness::RequestClose(false);
    platform::harness::SetKey(key::F4, true);
    EXPECT_NO_THROW(FinishFrame(0)) << "F4 alone";
}

}  // namespace
