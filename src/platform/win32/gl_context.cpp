// The WGL context and the objects every frame uses: the one shader (a
// texture times the vertex colour), the vertex and index buffers, the white
// texture and the off-screen frame with the copy that puts it in the window.
#include <vector>

#include "platform/win32/gl_display.h"

namespace platform::win32 {

namespace gl {
// One null function pointer for each call in the list; each stays null until LoadCalls fills it
// from a current context.
#define HERON_GL_DEFINE(type, name, symbol) type name = nullptr;
HERON_GL_CALLS(HERON_GL_DEFINE)
#undef HERON_GL_DEFINE

bool LoadCalls(const char*& missing) {
    // Some drivers answer 1, 2, 3 or -1 for a call they lack.
    auto load = [](const char* symbol) -> PROC {
        const PROC found = wglGetProcAddress(symbol);
        const auto bits = reinterpret_cast<intptr_t>(found);
        return bits >= -1 && bits <= 3 ? nullptr : found;
    };
// Loading stops at the first call that is missing and names it; pointers loaded before it keep
// their values.
#define HERON_GL_LOAD(type, name, symbol)                           \
    name = reinterpret_cast<type>(reinterpret_cast<void*>(load(#symbol))); \
    if (!name) {                                                    \
        missing = #symbol;                                          \
        return false;                                               \
    }
    HERON_GL_CALLS(HERON_GL_LOAD)
#undef HERON_GL_LOAD
    return true;
}
}  // namespace gl

namespace {

// Maps pixel coordinates to clip space with y turned over, so y 0 is the top. With a width of 640,
// x 0 gives -1, x 320 gives 0 and x 640 gives 1; y 0 gives 1.
constexpr const char* kVertexShader = R"(#version 110
attribute vec2 position;
attribute vec2 uv;
attribute vec4 colour;
uniform vec2 screenSize;
varying vec2 texel;
varying vec4 tint;
void main() {
    texel = uv;
    tint = colour;
    gl_Position = vec4(position.x / screenSize.x * 2.0 - 1.0, 1.0 - position.y / screenSize.y * 2.0, 0.0, 1.0);
}
)";

// The sampled texel is multiplied by the vertex colour; untextured draws sample the white texture,
// so only the colour shows.
constexpr const char* kFragmentShader = R"(#version 110
uniform sampler2D picture;
varying vec2 texel;
varying vec4 tint;
void main() { gl_FragColor = texture2D(picture, texel) * tint; }
)";

// Returns 0 when compiling fails, after deleting the shader; no log is kept.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = gl::CreateShader(kind);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool MakeProgram(GlDisplay& g) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        if (vertex) gl::DeleteShader(vertex);
        if (fragment) gl::DeleteShader(fragment);
        return false;
    }
    g.program = gl::CreateProgram();
    gl::AttachShader(g.program, vertex);
    gl::AttachShader(g.program, fragment);
    // Attribute locations are bound before linking, so 0, 1 and 2 match the indices that the
    // vertex pointers use in the batch and in ShowGlFrame.
    gl::BindAttribLocation(g.program, 0, "position");
    gl::BindAttribLocation(g.program, 1, "uv");
    gl::BindAttribLocation(g.program, 2, "colour");
    gl::LinkProgram(g.program);
    // The shaders are only flagged for deletion here; they live on while attached to the linked
    // program.
    gl::DeleteShader(vertex);
    gl::DeleteShader(fragment);
    GLint linked = 0;
    gl::GetProgramiv(g.program, GL_LINK_STATUS, &linked);
    // On a failed link g.program stays set, so StopGl still deletes it.
    if (!linked) return false;
    gl::UseProgram(g.program);
    g.screenSizeAt = gl::GetUniformLocation(g.program, "screenSize");
    // The sampler reads texture unit 0, the unit that each draw makes active.
    gl::Uniform1i(gl::GetUniformLocation(g.program, "picture"), 0);
    return true;
}

void MakeBuffers(GlDisplay& g) {
    // 0 1 2 0 2 3 for every quad a draw can hold (16-bit indices: 16384 quads).
    std::vector<uint16_t> indices;
    // 16384 quads use 65536 vertices: the last index, 4 * 16383 + 3, is 65535, the largest value a
    // 16-bit index holds.
    indices.reserve(16384 * 6);
    for (int q = 0; q < 16384; ++q)
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(4 * q + k));
    gl::GenBuffers(1, &g.indexBuffer);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    // The vertex buffer gets no data here; every draw fills it anew.
    gl::GenBuffers(1, &g.vertexBuffer);
    const uint32_t white = 0xFFFFFFFFu;
    g.white = GlMakeTexture(1, 1, &white, false);
}

bool MakeFrame(GlDisplay& g) {
    // The frame texture is created at the frame's size with no pixels, then attached as the colour
    // target and cleared to opaque black, so a present before any draw shows black.
    g.frameTexture = GlMakeTexture(g.width, g.height, nullptr, false);
    gl::GenFramebuffers(1, &g.frameBuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, g.frameBuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.frameTexture, 0);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glViewport(0, 0, g.width, g.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

// The context and its pixel format; the calls past 1.1 need it current.
bool MakeContext(GlDisplay& g, std::string& why) {
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    // Asks for double-buffered 32-bit RGBA with 8 alpha bits; ChoosePixelFormat may return the
    // nearest format the driver has.
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 32;
    wanted.cAlphaBits = 8;
    wanted.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(g.dc, &wanted);
    if (format == 0) {
        why = "no OpenGL pixel format";
        return false;
    }
    if (!SetPixelFormat(g.dc, format, &wanted)) {
        why = "the pixel format was refused";
        return false;
    }
    g.context = wglCreateContext(g.dc);
    if (!g.context) {
        why = "no OpenGL context";
        return false;
    }
    // The context must be current before LoadCalls and every later GL call.
    if (!wglMakeCurrent(g.dc, g.context)) {
        why = "the OpenGL context could not be made current";
        return false;
    }
    return true;
}

// The present is paced by the program's own 60 Hz clock (graphics_display.cpp),
// the same for both renderers; a driver's own wait for the refresh on top of
// it would halve the frame rate, so it is turned off where the driver lets us.
void TurnOffDriverPacing() {
    using SwapInterval = BOOL(WINAPI*)(int);
    const PROC found = wglGetProcAddress("wglSwapIntervalEXT");
    const auto bits = reinterpret_cast<intptr_t>(found);
    // The same -1 to 3 test as LoadCalls; when the extension is absent the driver's pacing stays
    // as it is.
    if (bits >= -1 && bits <= 3) return;
    reinterpret_cast<SwapInterval>(reinterpret_cast<void*>(found))(0);
}

}  // namespace

GlDisplay& Gl() {
    static GlDisplay display;
    return display;
}

bool StartGl(HWND window, int width, int height, std::string& why) {
    // Stopping first releases any earlier context and objects, so starting again does not leak
    // them.
    StopGl();
    GlDisplay& g = Gl();
    g.window = window;
    g.dc = GetDC(window);
    g.width = width;
    g.height = height;
    const char* missing = nullptr;
    // Each step runs only while every earlier one succeeded, so `why` names the first failure.
    bool started = g.dc && MakeContext(g, why);
    if (started && !gl::LoadCalls(missing)) {
        why = std::string("the driver lacks ") + missing;
        started = false;
    }
    if (started && !MakeProgram(g)) {
        why = "the shaders did not compile";
        started = false;
    }
    if (started) MakeBuffers(g);
    if (started && !MakeFrame(g)) {
        why = "no off-screen frame";
        started = false;
    }
    // Without a DC, MakeContext never ran and left `why` unset, so the reason is given here.
    if (!g.dc) why = "the window has no device context";
    if (!started) {
        StopGl();
        return false;
    }
    TurnOffDriverPacing();
    return true;
}

void StopGl() {
    GlDisplay& g = Gl();
    // Queued draws are dropped first, so none of them refers to objects about to be deleted.
    GlDiscardDraws();
    // GL objects are deleted only while this context is current; otherwise the calls would not
    // reach them.
    if (g.context && wglGetCurrentContext() == g.context) {
        if (g.frameBuffer) gl::DeleteFramebuffers(1, &g.frameBuffer);
        if (g.frameTexture) glDeleteTextures(1, &g.frameTexture);
        if (g.white) glDeleteTextures(1, &g.white);
        if (g.vertexBuffer) gl::DeleteBuffers(1, &g.vertexBuffer);
        if (g.indexBuffer) gl::DeleteBuffers(1, &g.indexBuffer);
        if (g.program) gl::DeleteProgram(g.program);
    }
    if (g.context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(g.context);
    }
    if (g.dc) ReleaseDC(g.window, g.dc);
    // Resetting to defaults leaves context null, so GlDrawing reports false.
    g = GlDisplay{};
}

void BindGlFrame() {
    GlDisplay& g = Gl();
    gl::BindFramebuffer(GL_FRAMEBUFFER, g.frameBuffer);
    glViewport(0, 0, g.width, g.height);
}

// Draws the frame texture as one quad into the window's own framebuffer, without blending. The
// viewport is the client area while screenSize stays the frame's size, so the frame is stretched
// to fill the window.
void ShowGlFrame() {
    GlDisplay& g = Gl();
    if (!g.context) return;
    RECT client{};
    GetClientRect(g.window, &client);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, client.right, client.bottom);
    gl::UseProgram(g.program);
    gl::Uniform2f(g.screenSizeAt, float(g.width), float(g.height));
    glDisable(GL_BLEND);
    // The frame texture's rows run bottom up, the window's top down.
    const float w = float(g.width), h = float(g.height);
    const float quad[4][4] = {{0, 0, 0, 1}, {w, 0, 1, 1}, {w, h, 1, 0}, {0, h, 0, 0}};
    struct Corner {
        float x, y, u, v;
        uint8_t r, g, b, a;
    } corners[4];
    // Corner has the same layout as the batch's Vertex: position at byte 0, uv at 8 and colour at
    // 16, with white colour so the texel shows unchanged.
    for (int k = 0; k < 4; ++k) corners[k] = Corner{quad[k][0], quad[k][1], quad[k][2], quad[k][3], 255, 255, 255, 255};
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<const void*>(0));
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<const void*>(8));
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Corner), reinterpret_cast<const void*>(16));
    for (GLuint a = 0; a < 3; ++a) gl::EnableVertexAttribArray(a);
    gl::ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.frameTexture);
    // Six indices draw quad 0 of the shared index buffer.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    SwapBuffers(g.dc);
    // Rebinds the off-screen frame, so the next draws land there rather than in the window.
    BindGlFrame();
}

}  // namespace platform::win32
