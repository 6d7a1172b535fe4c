// The WebGL objects every frame uses: the one shader (a texture times the
// vertex colour), the vertex and index buffers, the white texture and the
// off-screen frame with the copy that puts it on the canvas.
#include <string>
#include <vector>

#include "platform/web/web_display.h"

namespace platform::gfx {

namespace {

// Maps pixel positions to clip space with y flipped: on a 640×480 screen, (0,0) becomes (-1,1) at
// the top left and (640,480) becomes (1,-1).
constexpr const char* kVertexShader = R"(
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

// Multiplying by the white texture leaves the vertex colour alone, so plain-coloured shapes use
// the same program.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 texel;
varying vec4 tint;
void main() { gl_FragColor = texture2D(picture, texel) * tint; }
)";

// Returns 0 on a failed compile, having deleted the shader; callers test for 0.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// One shared display state, made on first use; every function here reads and writes it.
WebDisplay& Web() {
    static WebDisplay display;
    return display;
}

// Needs a current WebGL context and web.width and web.height already set, since the frame texture
// is sized from them.
bool MakeDrawingObjects() {
    WebDisplay& web = Web();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return false;
    web.program = glCreateProgram();
    glAttachShader(web.program, vertex);
    glAttachShader(web.program, fragment);
    // Fixing the locations before linking keeps them at 0, 1 and 2, the indexes ShowFrame passes
    // to glVertexAttribPointer.
    glBindAttribLocation(web.program, 0, "position");
    glBindAttribLocation(web.program, 1, "uv");
    glBindAttribLocation(web.program, 2, "colour");
    glLinkProgram(web.program);
    // The linked program keeps the shaders' code, so they can be deleted now.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(web.program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    glUseProgram(web.program);
    web.screenSizeAt = glGetUniformLocation(web.program, "screenSize");
    // Sampler on texture unit 0, the unit ShowFrame activates before binding a texture.
    glUniform1i(glGetUniformLocation(web.program, "picture"), 0);

    // 0 1 2 0 2 3 for every quad a draw can hold.
    std::vector<uint16_t> indices;
    // 16384 quads of four vertices reach index 65535, the top of uint16_t; one more quad would
    // wrap to 0.
    indices.reserve(16384 * 6);
    for (int q = 0; q < 16384; ++q)
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(4 * q + k));
    glGenBuffers(1, &web.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, web.indexBuffer);
    // Two bytes per uint16_t: 98304 indices, 196608 bytes.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    // Created without data; ShowFrame uploads its vertices at draw time with GL_STREAM_DRAW.
    glGenBuffers(1, &web.vertexBuffer);

    const uint8_t white[4] = {255, 255, 255, 255};
    web.white = Texture{0, 1, 1};
    glGenTextures(1, &web.white.id);
    glBindTexture(GL_TEXTURE_2D, web.white.id);
    // Nearest filtering needs no mipmaps; the default minifying filter would leave this one-level
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glGenTextures(1, &web.frameTexture);
    glBindTexture(GL_TEXTURE_2D, web.frameTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // WebGL 1 samples a texture whose sides are not powers of two only with clamped wrapping and
    // no mipmaps, and the canvas size can be anything.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data gives storage of the canvas's size without contents; a new size needs these
    // objects made again.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, web.width, web.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &web.frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, web.frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, web.frameTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    // Leaves the off-screen frame bound and cleared to opaque black, so the first drawing lands
    // there.
    glViewport(0, 0, web.width, web.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void FreeDrawingObjects() {
    WebDisplay& web = Web();
    // Without a context there is nothing to delete; handles are zeroed afterwards.
    if (!web.context) return;
    glDeleteFramebuffers(1, &web.frameBuffer);
    glDeleteTextures(1, &web.frameTexture);
    glDeleteTextures(1, &web.white.id);
    glDeleteBuffers(1, &web.vertexBuffer);
    glDeleteBuffers(1, &web.indexBuffer);
    glDeleteProgram(web.program);
    web.frameBuffer = web.frameTexture = web.program = web.vertexBuffer = web.indexBuffer = 0;
    web.white = Texture{};
}

// Points drawing back at the off-screen frame with its full-size viewport.
void BindFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, Web().frameBuffer);
    glViewport(0, 0, Web().width, Web().height);
}

// Copies the off-screen frame onto the canvas (framebuffer 0) as one textured quad, then rebinds
// the frame.
void ShowFrame() {
    WebDisplay& web = Web();
    if (!web.context) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, web.width, web.height);
    glUseProgram(web.program);
    glUniform2f(web.screenSizeAt, float(web.width), float(web.height));
    // The copy replaces the canvas's pixels instead of mixing with them by alpha.
    glDisable(GL_BLEND);
    // The frame texture's rows run bottom up, the screen's top down.
    const float w = float(web.width), h = float(web.height);
    // Corners top left, top right, bottom right, bottom left, the order the index pattern 0 1 2 0
    // 2 3 turns into two triangles.
    const float quad[4][4] = {{0, 0, 0, 1}, {w, 0, 1, 1}, {w, h, 1, 0}, {0, h, 0, 0}};
    // Eight bytes of position, eight of uv, four of colour: a 20-byte stride with attributes at
    // offsets 0, 8 and 16.
    struct Corner {
        float x, y, u, v;
        uint8_t r, g, b, a;
    } corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = Corner{quad[k][0], quad[k][1], quad[k][2], quad[k][3], 255, 255, 255, 255};
    glBindBuffer(GL_ARRAY_BUFFER, web.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, web.indexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<const void*>(8));
    // Normalised, so 255 becomes 1.0 and the white tint leaves each texel unchanged.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Corner), reinterpret_cast<const void*>(16));
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, web.frameTexture);
    // Six indices draw only the first quad of the shared index buffer.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    BindFrame();
}

}  // namespace platform::gfx
