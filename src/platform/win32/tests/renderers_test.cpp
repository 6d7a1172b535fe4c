// OpenGL and the processor draw the same frame: a window drawn by either
// renderer reads back the same pixels, and asking for the backup renderer
// gets the processor's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace {

using namespace platform;

constexpr int kWidth = 64, kHeight = 48;

// Rectangles on whole pixels in every blend, and a piece of the frame copied
// into an image (a texture made from the read-back pixels) drawn elsewhere.
std::vector<uint32_t> DrawScene(int backend, std::string& renderer) {
    SelectBackend(backend);
    if (!OpenDisplay(kWidth, kHeight, 0, 60)) return {};
    renderer = ActiveRendererName();
    SetVirtualResolution(kWidth, kHeight);
    SetAutoMidHandle(false);
    ClearBackBuffer();
    struct Step {
        int blend, red, green, blue;
        float alpha, x, y, w, h;
    } steps[] = {
        {kBlendSolid, 200, 40, 40, 1.0f, 2, 2, 20, 20},
        {kBlendAlpha, 40, 200, 80, 0.5f, 12, 8, 20, 20},
        {kBlendLight, 30, 30, 220, 0.75f, 16, 14, 24, 12},
        {kBlendShade, 128, 255, 64, 1.0f, 4, 10, 30, 6},
    };
    for (const Step& s : steps) {
        SetBlend(s.blend);
        SetColour(s.red, s.green, s.blue);
        SetAlpha(s.alpha);
        DrawRect(s.x, s.y, s.w, s.h);
    }
    const Handle copy = CreateImage(16, 16, 1, kImageDynamic);
    SetBlend(kBlendSolid);
    SetColour(255, 255, 255);
    SetAlpha(1);
    if (copy) {
        GrabBackBuffer(copy);  // the top-left 16x16
        DrawImage(copy, 44, 28, 0);
    }
    const Handle pixmap = GrabPixmap(0, 0, kWidth, kHeight);
    std::vector<uint32_t> pixels;
    for (int y = 0; pixmap && y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(ReadPixel(pixmap, x, y));
    FreePixmap(pixmap);
    if (copy) FreeImage(copy);
    CloseDisplay();
    return pixels;
}

int Channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

TEST(Renderers, OpenGLAndTheProcessorDrawTheSameFrame) {
    ASSERT_TRUE(InitPlatform()) << LastDisplayError();
    std::string gl, soft;
    const std::vector<uint32_t> fromGl = DrawScene(0, gl);
    const std::vector<uint32_t> fromSoft = DrawScene(2, soft);
    ShutdownPlatform();
    EXPECT_EQ(soft, "software");
    if (gl != "opengl") GTEST_SKIP() << "no OpenGL here: " << gl;
    ASSERT_EQ(fromGl.size(), size_t(kWidth * kHeight));
    ASSERT_EQ(fromSoft.size(), fromGl.size());
    int differing = 0;
    for (size_t i = 0; i < fromGl.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            // Rounding of the blend sums may differ by a step.
            if (std::abs(Channel(fromGl[i], shift) - Channel(fromSoft[i], shift)) > 2) {
                if (++differing <= 5)
                    ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << std::hex << ": opengl "
                                  << fromGl[i] << ", software " << fromSoft[i];
                break;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
