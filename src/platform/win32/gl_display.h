#pragma once
// The Windows back-end's OpenGL renderer: a WGL context on the window, the
// frame drawn off screen and copied to the window at the present, and the
// draw list batched into it. When any of it cannot start the window is drawn
// by the processor instead (soft_quads.h). Only files in src/platform/win32/
// include this.
#include <string>

#include "platform/win32/gl_functions.h"
#include "platform/win32/win32_display.h"

namespace platform::win32 {

struct GlDisplay {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    // Every frame is drawn off screen, so a repaint or a frame drawn in parts
    // shows only whole frames.
    GLuint frameBuffer = 0;
    GLuint frameTexture = 0;
    GLuint program = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLint screenSizeAt = -1;
    GLuint white = 0;  // untextured draws sample it
    int width = 0, height = 0;
};
GlDisplay& Gl();
inline bool GlDrawing() { return Gl().context != nullptr; }

// Starts OpenGL on the window (its pixel format can be set once only: after a
// failure the window must be made anew for GDI). Says why in `why` on failure.
bool StartGl(HWND window, int width, int height, std::string& why);
void StopGl();
void BindGlFrame();
// Copies the frame to the window and swaps.
void ShowGlFrame();

// The draw list (gl_batch.cpp).
void GlQueueQuad(GLuint texture, int blend, const gfx::Quad& quad);
void GlQueueClear();
void GlDrawAll();
void GlDiscardDraws();

// Textures and reading back (gl_textures.cpp). Pixels are the core's ARGB words.
GLuint GlMakeTexture(int width, int height, const uint32_t* argb, bool filtered);
void GlUpdateTexture(GLuint texture, int x, int y, int width, int height, const uint32_t* argb);
void GlDeleteTexture(GLuint texture);
int GlMaxTextureSide();
bool GlReadPixels(int x, int y, int width, int height, uint32_t* argb);

}  // namespace platform::win32
