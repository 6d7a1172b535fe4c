#pragma once
// The Windows back-end's software renderer: textured quads drawn into 32-bit
// XRGB pixels on the processor, blended as the OpenGL renderers blend. Plain
// C++; the window only shows the result.
#include <cstdint>
#include <vector>

#include "platform/graphics_internal.h"

namespace platform::win32 {

struct SoftTexture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    bool filtered = false;  // bilinear sampling, else the nearest texel
    // When OpenGL draws the window the picture lives there instead of in argb.
    unsigned glName = 0;
};

struct SoftTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;  // pitch is width
};

struct SoftColour {
    uint32_t red = 255, green = 255, blue = 255, alpha = 255;
};

// Draws one quad whose corners form a parallelogram (every quad the core
// makes does: a rectangle turned, scaled or sheared). A pixel is covered when
// its centre lies inside, with the left and top edges in and the right and
// bottom ones out, so two quads that share an edge never cover a pixel twice.
// A null texture draws the colour alone. blend is a gfx blend code.
void DrawQuad(const SoftTarget& target, const SoftTexture* texture, int blend, const gfx::Quad& quad,
              SoftColour colour);

}  // namespace platform::win32
