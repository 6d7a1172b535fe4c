// The OpenGL back-end in a window nobody sees (SDL's offscreen driver, as in
// every test and the soak): frames that are heavy to draw must not leave the
// driver holding memory for the rest of the display's life.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/graphics.h"
#include "platform/system.h"

// Present in AddressSanitizer builds, where the allocator's own figures are empty.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

long long HeapBytes() {
    if (__sanitizer_get_current_allocated_bytes) return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
    return platform::MemoryInUse();
}

class OpenGLFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitPlatform()) << platform::LastDisplayError();
        platform::SelectBackend(0);
        ASSERT_TRUE(platform::OpenDisplay(800, 600, 0, 60)) << platform::LastDisplayError();
        const std::string renderer = platform::ActiveRendererName();
        if (renderer != "opengl" && renderer != "opengles2") GTEST_SKIP() << "no OpenGL renderer here: " << renderer;
        platform::SetVirtualResolution(1280, 960);
        platform::SetAutoMidHandle(true);
        // A dynamic image is drawn whole, though it holds no pixels yet.
        sprite_ = platform::CreateImage(16, 16, 1, platform::kImageDynamic);
        ASSERT_NE(sprite_, 0);
    }

    void TearDown() override {
        platform::FreeImage(sprite_);
        platform::SetAlpha(1);
        platform::SetRotation(0);
        platform::SetScale(1, 1);
        platform::CloseDisplay();
    }

    // One frame of count turned sprites all over the screen, like the engine
    // test's; each frame differs from the last, so each is drawn.
    void DrawFrame(int count) {
        ++frame_;
        platform::ClearBackBuffer();
        platform::SetAlpha(0.5f);
        platform::SetScale(2, 2);
        for (int i = 0; i < count; ++i) {
            platform::SetRotation(float((i + frame_) % 360));
            platform::DrawImage(sprite_, float((i * 37) % 1280), float((i * 53) % 960), 0);
        }
        platform::Present(false);
    }

    platform::Handle sprite_ = 0;
    int frame_ = 0;
};

TEST_F(OpenGLFramesTest, HeavyFramesLeaveNoMemoryBehindInTheDriver) {
    for (int frame = 0; frame < 10; ++frame) DrawFrame(10);
    const long long before = HeapBytes();
    for (int frame = 0; frame < 40; ++frame) DrawFrame(15000);
    for (int frame = 0; frame < 10; ++frame) DrawFrame(10);
    const long long grown = HeapBytes() - before;
    // Two frames in flight hold a few megabytes; a driver left to queue
    // frames without end keeps the memory of dozens of them.
    EXPECT_LT(grown, 48ll << 20) << "the heap grew by " << grown / (1 << 20) << " MB";
}

}  // namespace
