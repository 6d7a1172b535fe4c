#pragma once
// The browser back-end's half of the open display: the WebGL context on the
// page's canvas, the frame we draw into before it is shown, and the core's
// Texture completed as a WebGL texture. Only files in src/platform/web/
// include this.
#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include "platform/graphics_internal.h"

namespace platform::gfx {

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

struct WebDisplay {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    // Every frame is drawn off screen and copied to the canvas at the
    // present: the page shows whole frames only, however often the program
    // yields to the browser while drawing one.
    GLuint frameBuffer = 0;
    GLuint frameTexture = 0;
    GLuint program = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLint screenSizeAt = -1;
    Texture white;  // untextured draws sample it
    int width = 0, height = 0;  // the canvas's pixels, and the frame's
};
WebDisplay& Web();

// The frame is bound (draws go to it) or the canvas is.
void BindFrame();
// Copies the frame onto the canvas (the browser shows it when we yield).
void ShowFrame();
bool MakeDrawingObjects();
void FreeDrawingObjects();

}  // namespace platform::gfx
