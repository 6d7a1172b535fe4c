// Reading the frame back. At once with glReadPixels (a screenshot), which
// waits until the browser's graphics process has drawn everything it was
// given; or, for the frames a GIF keeps, into a WebGL 2 pixel buffer with a
// fence behind it, taken a present or two later when the fence has passed,
// so that keeping frames never holds up the game.
#include <emscripten.h>

#include <vector>

#include "platform/web/web_display.h"

namespace platform::gfx {

namespace {

// GL counts rows from the bottom; the core's pictures start at the top.
void RgbaRowsToArgb(const uint8_t* rgba, int width, int height, uint32_t* argb) {
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = rgba + size_t(height - 1 - row) * size_t(width) * 4;
        uint32_t* to = argb + size_t(row) * size_t(width);
        for (int col = 0; col < width; ++col, from += 4)
            to[col] = 0xFF000000u | (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2];
    }
}

// The pixel buffer and its fence live on the page's side, beside the context.
EM_JS(int, heron_start_read, (int width, int height), {
    const gl = GLctx;
    if (!gl || typeof WebGL2RenderingContext === "undefined" || !(gl instanceof WebGL2RenderingContext)) return 0;
    let read = Module["heronRead"];
    if (!read || read.gl !== gl) read = Module["heronRead"] = { gl: gl, buffer: gl.createBuffer(), bytes: 0, fence: null };
    const bytes = width * height * 4;
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, read.buffer);
    if (read.bytes !== bytes) {
        gl.bufferData(gl.PIXEL_PACK_BUFFER, bytes, gl.STREAM_READ);
        read.bytes = bytes;
    }
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, 0);
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
    if (read.fence) gl.deleteSync(read.fence);
    read.fence = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl.flush();
    return read.fence ? 1 : 0;
});

// 1 when the pixels were copied into `into`, 0 while the fence has not
// passed, -1 when the read is lost.
EM_JS(int, heron_finish_read, (uint8_t* into, int bytes), {
    const read = Module["heronRead"];
    const gl = GLctx;
    if (!read || !read.fence || read.gl !== gl || read.bytes !== bytes) return -1;
    const status = gl.clientWaitSync(read.fence, 0, 0);
    if (status === gl.TIMEOUT_EXPIRED) return 0;
    gl.deleteSync(read.fence);
    read.fence = null;
    if (status === gl.WAIT_FAILED) return -1;
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, read.buffer);
    gl.getBufferSubData(gl.PIXEL_PACK_BUFFER, 0, HEAPU8.subarray(into, into + bytes));
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
    return 1;
});

EM_JS(void, heron_drop_read, (), {
    const read = Module["heronRead"];
    if (!read || !read.fence) return;
    if (read.gl === GLctx) GLctx.deleteSync(read.fence);
    read.fence = null;
});

struct LateRead {
    bool started = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

LateRead& Late() {
    static LateRead read;
    return read;
}

}  // namespace

bool ReadDisplayPixels(int x, int y, int width, int height, uint32_t* argb) {
    const WebDisplay& web = Web();
    if (!web.context || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > web.width ||
        y + height > web.height) {
        return false;
    }
    FlushBatch();
    BindFrame();
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    const double before = emscripten_get_now();
    glReadPixels(x, web.height - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The page's bench lists how long each read waited (heronReadMs).
    EM_ASM({ const times = Module["heronReadMs"]; if (times && times.length < 100000) times.push($0); },
           emscripten_get_now() - before);
    RgbaRowsToArgb(rgba.data(), width, height, argb);
    return true;
}

bool StartDisplayRead() {
    const WebDisplay& web = Web();
    LateRead& read = Late();
    if (!web.context || web.width <= 0 || web.height <= 0) return false;
    FlushBatch();
    BindFrame();
    if (!heron_start_read(web.width, web.height)) return false;
    read.started = true;
    read.width = web.width;
    read.height = web.height;
    return true;
}

DisplayRead FinishDisplayRead(std::vector<uint32_t>& argb, int& width, int& height) {
    LateRead& read = Late();
    if (!read.started || !Web().context) {
        read.started = false;
        return DisplayRead::Lost;
    }
    read.rgba.resize(size_t(read.width) * size_t(read.height) * 4);
    const int got = heron_finish_read(read.rgba.data(), int(read.rgba.size()));
    if (got == 0) return DisplayRead::OnItsWay;
    read.started = false;
    if (got < 0) return DisplayRead::Lost;
    argb.resize(size_t(read.width) * size_t(read.height));
    RgbaRowsToArgb(read.rgba.data(), read.width, read.height, argb.data());
    width = read.width;
    height = read.height;
    return DisplayRead::Done;
}

void DropDisplayRead() {
    Late().started = false;
    heron_drop_read();
}

}  // namespace platform::gfx
