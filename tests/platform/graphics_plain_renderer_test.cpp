// The renderer's two speed-ups on the software back-end (an unchanged frame
// is not drawn again, turned images are filled by our own code) and the one
// switch that turns both off; the filler's helper thread ends with the display.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics_fixture.h"
#include "platform/testing/harness.h"

namespace graphics_test {
namespace {

using namespace platform;

class RendererSwitchTest : public GraphicsTest {
protected:
    void TearDown() override {
        harness::UsePlainRenderer(false);
        unsetenv("HERON_PLAIN_RENDERER");
        GraphicsTest::TearDown();
    }

    // Opens the display again, so the switch as it stands now is read.
    static void ReopenDisplay() {
        CloseDisplay();
        ASSERT_TRUE(OpenDisplay(800, 600, 0, 60)) << LastDisplayError();
        SetVirtualResolution(1280, 960);
        SetAutoMidHandle(true);
    }

    // Three identical frames of enough turned images for a shared run.
    static void DrawSameFrameThrice(Handle image) {
        for (int frame = 0; frame < 3; ++frame) {
            ClearBackBuffer();
            for (int k = 0; k < 20; ++k) {
                SetRotation(float(k * 17 + 5));
                DrawImage(image, float(100 + k * 50), 480, 0);
            }
            SetRotation(0);
            Present(false);
        }
    }

    Handle LoadSquare() {
        MakePng("square.png", 8, 8, [](int, int) { return 0xFFFF8040u; });
        return LoadImage("square.png", kImageMasked);
    }
};

TEST_F(RendererSwitchTest, OneSwitchTurnsBothSpeedUpsOff) {
    struct Case {
        const char* name;
        bool harnessSwitch;
        const char* environment;  // HERON_PLAIN_RENDERER, or null for unset
        bool plain;
    };
    const Case cases[] = {
        {"nothing set", false, nullptr, false},
        {"the harness's switch", true, nullptr, true},
        {"HERON_PLAIN_RENDERER=1", false, "1", true},
        {"HERON_PLAIN_RENDERER=0", false, "0", false},
        {"HERON_PLAIN_RENDERER empty", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::UsePlainRenderer(c.harnessSwitch);
        if (c.environment) {
            setenv("HERON_PLAIN_RENDERER", c.environment, 1);
        } else {
            unsetenv("HERON_PLAIN_RENDERER");
        }
        ReopenDisplay();
        const Handle square = LoadSquare();
        ASSERT_NE(square, 0);
        const harness::RendererCounts before = harness::CountRendererShortcuts();
        DrawSameFrameThrice(square);
        const harness::RendererCounts after = harness::CountRendererShortcuts();
        const uint64_t skipped = after.framesNotDrawnAgain - before.framesNotDrawnAgain;
        const uint64_t filled = after.turnedImagesFilled - before.turnedImagesFilled;
        if (c.plain) {
            EXPECT_EQ(skipped, 0u);
            EXPECT_EQ(filled, 0u);
        } else {
            EXPECT_GT(skipped, 0u) << "the later frames are the first again";
            EXPECT_GE(filled, 20u) << "the first frame's turned images";
        }
    }
}

int ThreadsOfThisProcess() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST_F(RendererSwitchTest, FillHelperThreadEndsWhenTheDisplayCloses) {
    ReopenDisplay();
    const Handle square = LoadSquare();
    ASSERT_NE(square, 0);
    const int threadsBefore = ThreadsOfThisProcess();
    DrawSameFrameThrice(square);
    const int threadsDrawing = ThreadsOfThisProcess();
    if (threadsDrawing == threadsBefore) GTEST_SKIP() << "one processor: no helper thread";
    EXPECT_EQ(threadsDrawing, threadsBefore + 1);
    CloseDisplay();
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
    // A display opened again starts a helper of its own when it needs one.
    ReopenDisplay();
    const Handle again = LoadSquare();
    ASSERT_NE(again, 0);
    DrawSameFrameThrice(again);
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore + 1);
}

}  // namespace
}  // namespace graphics_test
