/*
 * A gtest fixture for score-screen tests. The display opens once per suite at 800x600, and drawing
 * is addressed in a 1280x960 virtual space. Before each test it loads the font and the icon and
 * badge strips, points the named font slots at the font, resets frame, score and table state, and
 * starts an empty draw record. TearDown stops and clears the record, resets the state again, and
 * frees the assets. Draws and Texts filter the record, so tests can check what was drawn by kind.
 */
#pragma once
// A headless display at 1280x960 virtual units with the fonts, icons and badge
// art the score screens draw with, a manual clock and the draw recorder on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/graphics.h"
#include "platform/testing/draw_recorder.h"
#include "platform/testing/harness.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "support/temp_folder.h"

class ScoreScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::InitPlatform());
        ASSERT_TRUE(platform::OpenDisplay(800, 600, 0, 60));
        platform::SetVirtualResolution(1280, 960);
    }
    static void TearDownTestSuite() { platform::CloseDisplay(); }

    void SetUp() override {
        platform::harness::Reset();
        platform::harness::UseManualClock(1000);
        const std::string common = std::string(HERON_DATA_DIR) + "/Common/";
        font = platform::LoadFont(common + "November.ttf", 16, 4);
        // Slots 1 to 6 all share one font handle, and slot 0 is left as it is.
        for (int slot = 1; slot <= 6; ++slot) namedFonts[slot] = font;
        iconsSmooth = platform::LoadImageStrip(common + "icons.png", 16, 16, 0, 64, 3);
        badgeImage = platform::LoadImageStrip(std::string(HERON_DATA_DIR) + "/290/badges.png", 64, 64, 0, 16, 3);
        spriteBudget[1] = 50000;
        spriteCount.fill(0);
        // The state is reset before recording starts, so nothing a test sees comes from the
        // previous test.
        ResetFrameState();
        ResetScores();
        ResetScoreTable();
        platform::StartDrawRecording();
        // The record is cleared right after it starts, so it holds only the draws the test body
        // makes.
        platform::ClearRecordedDraws();
    }

    void TearDown() override {
        platform::StopDrawRecording();
        platform::ClearRecordedDraws();
        ResetScoreTable();
        ResetScores();
        // The slots are emptied before the font is freed, so no slot keeps a handle that is no
        // longer valid.
        namedFonts.fill(0);
        platform::FreeFont(font);
        platform::FreeImage(iconsSmooth);
        platform::FreeImage(badgeImage);
        // The handles are zeroed so that a freed image is not reused by mistake before the next
        // SetUp loads it again.
        iconsSmooth = badgeImage = 0;
        platform::harness::Reset();
    }

    // Copies out the matching records in the order they were recorded.
    static std::vector<platform::DrawRecord> Draws(platform::DrawKind kind) {
        std::vector<platform::DrawRecord> found;
        for (const auto& d : platform::RecordedDraws()) {
            if (d.kind == kind) found.push_back(d);
        }
        return found;
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& d : Draws(platform::DrawKind::Text)) texts.push_back(d.text);
        return texts;
    }

    static constexpr int kPanelX = 940, kPanelW = 335;
    static constexpr int kBottom = 950;  // the virtual height - 10
    // The font is kept here only so TearDown can free it, because every named slot points at it.
    platform::Handle font = 0;
    testing_support::TempFolder folder;
};
