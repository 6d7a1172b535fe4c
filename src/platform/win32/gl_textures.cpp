// Textures and reading the frame back through OpenGL. The core's ARGB words
// are B, G, R, A bytes in memory: GL_BGRA takes and gives them unconverted.
#include <vector>

#include "platform/win32/gl_display.h"

namespace platform::win32 {

// Creates and binds a width-by-height texture from the ARGB words, or leaves its contents
// undefined when argb is null. Clamping to the edge keeps filtered sampling at a border from
// blending in texels from the opposite side.
GLuint GlMakeTexture(int width, int height, const uint32_t* argb, bool filtered) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows of 4-byte words are always 4-aligned, so every width unpacks without row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, argb);
    return name;
}

void GlUpdateTexture(GLuint texture, int x, int y, int width, int height, const uint32_t* argb) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, argb);
}

void GlDeleteTexture(GLuint texture) {
    if (texture && GlDrawing()) glDeleteTextures(1, &texture);
}

int GlMaxTextureSide() {
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side > 0 ? side : 0;
}

bool GlReadPixels(int x, int y, int width, int height, uint32_t* argb) {
    const GlDisplay& g = Gl();
    // Only a rectangle wholly inside the display is read; any part outside refuses the whole read
    // and nothing is written to argb.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > g.width || y + height > g.height) return false;
    GlDrawAll();
    BindGlFrame();
    std::vector<uint32_t> rows(size_t(width) * size_t(height));
    // Packing at 4 matches the tightly packed vector. The read starts g.height - y - height rows
    // up, so y 10 and height 20 on a 600-row display start at row 570.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL counts rows from the bottom.
    glReadPixels(x, g.height - y - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows arrive bottom-up, so for height 3 output row 0 takes buffer row 2. Alpha is set to
    // 255 whatever the framebuffer held.
    for (int row = 0; row < height; ++row) {
        const uint32_t* from = &rows[size_t(height - 1 - row) * size_t(width)];
        uint32_t* to = argb + size_t(row) * size_t(width);
        for (int column = 0; column < width; ++column) to[column] = from[column] | 0xFF000000u;
    }
    return true;
}

}  // namespace platform::win32
