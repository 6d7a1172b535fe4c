// Reading a kept frame back halved, after the present. WebGL's read waits
// until everything asked of the graphics process is drawn; read at the
// present it held the page up for the whole frame's drawing (the F9 ring
// keeps every third frame). The frame is halved on the graphics card at the
// present and read once the browser has had it, a quarter of the pixels.
#include <emscripten.h>

#include <vector>

#include "platform/web/web_display.h"

namespace platform::gfx {

namespace {

// Each output pixel lies on the corner of four frame pixels: their average,
// each read on its own so the sum is exact whatever filtering the texture has.
constexpr const char* kHalvingShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform vec2 halfTexel;
varying vec2 texel;
varying vec4 tint;
void main() {
    gl_FragColor = 0.25 * (texture2D(picture, texel - halfTexel) + texture2D(picture, texel + halfTexel) +
                           texture2D(picture, texel + vec2(halfTexel.x, -halfTexel.y)) +
                           texture2D(picture, texel + vec2(-halfTexel.x, halfTexel.y)));
}
)";

// The program and a half-size target of its own, made again when the frame's size changes.
bool MakeHalvingObjects(WebDisplay& web, int width, int height) {
    if (web.halfProgram && web.halfWidth == width && web.halfHeight == height) return true;
    FreeHalvingObjects();
    web.halfWidth = width;
    web.halfHeight = height;
    web.halfProgram = CompileProgram(kBatchVertexShader, kHalvingShader);
    if (!web.halfProgram) return false;
    glUseProgram(web.halfProgram);
    web.halfScreenSizeAt = glGetUniformLocation(web.halfProgram, "screenSize");
    web.halfStepAt = glGetUniformLocation(web.halfProgram, "halfTexel");
    glUniform1i(glGetUniformLocation(web.halfProgram, "picture"), 0);
    glGenTextures(1, &web.halfTexture);
    glBindTexture(GL_TEXTURE_2D, web.halfTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &web.halfBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, web.halfBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, web.halfTexture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    BindFrame();
    if (!complete) FreeHalvingObjects();
    return complete;
}

}  // namespace

void FreeHalvingObjects() {
    WebDisplay& web = Web();
    if (web.halfBuffer) glDeleteFramebuffers(1, &web.halfBuffer);
    if (web.halfTexture) glDeleteTextures(1, &web.halfTexture);
    if (web.halfProgram) glDeleteProgram(web.halfProgram);
    web.halfBuffer = web.halfTexture = web.halfProgram = 0;
}

bool StartHalvedRead() {
    WebDisplay& web = Web();
    if (!web.context || web.width % 2 != 0 || web.height % 2 != 0) return false;
    FlushBatch();
    if (!MakeHalvingObjects(web, web.width / 2, web.height / 2)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, web.halfBuffer);
    glUseProgram(web.halfProgram);
    glUniform2f(web.halfStepAt, 0.5f / float(web.width), 0.5f / float(web.height));
    DrawFrameTexture(web.halfProgram, web.halfScreenSizeAt, web.halfWidth, web.halfHeight);
    BindFrame();
    return true;
}

bool FinishHalvedRead(uint32_t* argb) {
    const WebDisplay& web = Web();
    if (!web.context || !web.halfBuffer) return false;
    const int width = web.halfWidth, height = web.halfHeight;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, web.halfBuffer);
    const double before = emscripten_get_now();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The page's bench lists how long each read waited (heronReadMs).
    EM_ASM({ const times = Module["heronReadMs"]; if (times && times.length < 100000) times.push($0); },
           emscripten_get_now() - before);
    BindFrame();
    // GL counts rows from the bottom.
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = &rgba[size_t(height - 1 - row) * size_t(width) * 4];
        uint32_t* to = argb + size_t(row) * size_t(width);
        for (int col = 0; col < width; ++col, from += 4)
            to[col] = 0xFF000000u | (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2];
    }
    return true;
}

}  // namespace platform::gfx
