#pragma once
// A headless 800x600 window drawn in 1280x960 virtual units (0.625 display
// pixels a unit), in a fresh temporary folder, with helpers to make small
// PNG files and to read display pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/graphics.h"
#include "platform/testing/draw_recorder.h"
#include "support/temp_folder.h"

namespace graphics_test {

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitPlatform()) << platform::LastDisplayError();
        platform::SelectBackend(2);  // software: exact pixels
        ASSERT_TRUE(platform::OpenDisplay(800, 600, 0, 60)) << platform::LastDisplayError();
        platform::SetVirtualResolution(1280, 960);
        platform::SetAutoMidHandle(true);
        ResetState();
        platform::ClearBackBuffer();
    }

    void TearDown() override {
        platform::StopDrawRecording();
        platform::ClearRecordedDraws();
        ResetState();
        platform::CloseDisplay();
    }

    static void ResetState() {
        platform::SetColour(255, 255, 255);
        platform::SetAlpha(1);
        platform::SetBlend(platform::kBlendAlpha);
        platform::SetRotation(0);
        platform::SetScale(1, 1);
        platform::SetFont(0);
    }

    // Writes a PNG whose pixel (x, y) is argb(x, y), through a pixmap.
    static std::string MakePng(const std::string& name, int width, int height,
                               const std::function<uint32_t(int, int)>& argb) {
        platform::Handle pixmap = platform::GrabPixmap(0, 0, width, height);
        EXPECT_NE(pixmap, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) platform::WritePixel(pixmap, x, y, argb(x, y));
        }
        EXPECT_TRUE(platform::SavePixmapPng(pixmap, name, 6));
        platform::FreePixmap(pixmap);
        return name;
    }

    // The colour (0xRRGGBB) of one display pixel.
    static uint32_t PixelAt(int x, int y) {
        platform::Handle pixmap = platform::GrabPixmap(x, y, 1, 1);
        uint32_t value = platform::ReadPixel(pixmap, 0, 0) & 0xFFFFFFu;
        platform::FreePixmap(pixmap);
        return value;
    }

    testing_support::TempFolder temp_;
};

}  // namespace graphics_test
