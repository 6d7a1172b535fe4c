// Textures through WebGL. The core's pixels are ARGB words; WebGL takes RGBA
// bytes, so every upload is converted.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/web/web_display.h"

namespace platform::gfx {

namespace {

// Splits each ARGB word into R, G, B, A bytes in that order: 0x80FF2010 gives 0xFF, 0x20, 0x10,
// 0x80. The vector is resized to four bytes per pixel and fully overwritten, so one buffer can be
// reused.
void ToRgba(const uint32_t* argb, size_t count, std::vector<uint8_t>& rgba) {
    rgba.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = argb[i];
        rgba[4 * i] = uint8_t(p >> 16);
        rgba[4 * i + 1] = uint8_t(p >> 8);
        rgba[4 * i + 2] = uint8_t(p);
        rgba[4 * i + 3] = uint8_t(p >> 24);
    }
}

}  // namespace

// Returns nullptr without a WebGL context or with a non-positive side; the caller owns the
// returned Texture and frees it through DestroyTexture.
Texture* MakeTexture(int width, int height, const uint32_t* argb, bool filtered) {
    if (!Web().context || width <= 0 || height <= 0) return nullptr;
    auto* texture = new Texture{0, width, height};
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // WebGL 1 draws textures of any size only without mipmaps and repeats.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::vector<uint8_t> rgba;
    // The product is taken in size_t, so a large width times height does not overflow int before
    // it is widened.
    if (argb) ToRgba(argb, size_t(width) * size_t(height), rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 argb ? rgba.data() : nullptr);
    TextureChanged(texture);
    return texture;
}

// Converts the width by height block that argb holds, row after row, and writes it with its
// top-left corner at x, y of an existing texture.
void UpdateTexture(Texture* texture, int x, int y, int width, int height, const uint32_t* argb) {
    if (!texture || !Web().context || width <= 0 || height <= 0) return;
    std::vector<uint8_t> rgba;
    ToRgba(argb, size_t(width) * size_t(height), rgba);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

// The GL name is freed only while a context exists; the Texture itself is deleted in either case.
void DestroyTexture(Texture* texture) {
    if (!texture) return;
    if (Web().context) glDeleteTextures(1, &texture->id);
    delete texture;
}

// Gives 0 without a context, or when the driver reports nothing positive.
int MaxTextureSide() {
    if (!Web().context) return 0;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side > 0 ? side : 0;
}

// WebGL's pixels are never lent: every image is drawn by WebGL.
bool HasFillTarget() { return false; }
bool BorrowFillTarget(FillTarget&) { return false; }
void ReturnFillTarget() {}

}  // namespace platform::gfx
