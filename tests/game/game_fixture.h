#pragma once
// A headless screen for game tests: an offscreen display at the game's
// virtual size, the manual clock, default controls, the palette and phrases,
// and the game's sprite sheet from the generated data folder.
#include <gtest/gtest.h>

#include <string>

#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/score_popups.h"
#include "game/game_images.h"
#include "game/palette.h"
#include "game/play_game.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/testing/draw_recorder.h"
#include "platform/testing/harness.h"
#include "scores/scores.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "support/framework_fixture.h"
#include "support/temp_folder.h"

class GameScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::harness::Reset();
        platform::harness::UseManualClock(1000);
        platform::harness::ThrowOnExit(true);
        ASSERT_TRUE(testing_support::OpenSmallSoftwareDisplay());
        ResetSettings();
        ResetFrameState();
        ResetControls();
        ResetScorePopups();
        ResetRandom();
        ResetPalette();
        InitPalette();
        FadePalette(1024);
        FillPhraseTable();
        spriteBudget.fill(50000);
        gameSprites = platform::LoadImageStrip(std::string(HERON_DATA_DIR) + "/290/gfx.png", 64, 64, 0, 64,
                                               platform::kImageMasked);
        ASSERT_NE(gameSprites, 0) << "gfx.png missing from " << HERON_DATA_DIR;
    }

    void TearDown() override {
        platform::StopDrawRecording();
        platform::harness::Reset();
        platform::CloseDisplay();
        gameSprites = 0;
    }

    testing_support::TempFolder folder_;
};
