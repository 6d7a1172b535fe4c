#pragma once
// A small offscreen screen for the frame routine: the manual clock, the
// framework at its start values, the small-text font loaded, and a record of
// what each frame drew.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/assets.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "platform/graphics.h"
#include "platform/testing/draw_recorder.h"
#include "platform/testing/harness.h"
#include "support/framework_fixture.h"
#include "support/temp_folder.h"

class FrameScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetFramework();
        // In a game folder, as the program runs: the setup file and the
        // scores the frame routine may write land in the temporary folder.
        std::filesystem::create_directory("290");
        platform::ChangeDir("290/");
        platform::harness::UseManualClock(1000);
        platform::harness::ThrowOnExit(true);
        ASSERT_TRUE(testing_support::OpenSmallSoftwareDisplay());
        const std::string font = std::string(HERON_DATA_DIR) + "/Common/SVBasicManual.ttf";
        for (int slot : {1, 2, 3}) namedFonts[slot] = platform::LoadFont(font, 8 + 8 * slot, 4);
        lastFrameMs = int32_t(platform::MilliSecs());
    }

    void TearDown() override {
        platform::StopDrawRecording();
        platform::CloseDisplay();
        namedFonts.fill(0);
        testing_support::ResetFramework();
    }

    // The draws of one FinishFrame call of the given kind.
    std::vector<platform::DrawRecord> FrameDraws(platform::DrawKind kind, int showPointer = 0) {
        platform::ClearRecordedDraws();
        platform::StartDrawRecording();
        FinishFrame(showPointer);
        platform::StopDrawRecording();
        std::vector<platform::DrawRecord> draws;
        for (const auto& draw : platform::RecordedDraws())
            if (draw.kind == kind) draws.push_back(draw);
        return draws;
    }

    testing_support::TempFolder folder_;
};
