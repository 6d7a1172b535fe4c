// The frame's draw list on OpenGL: runs of quads that share a texture and a
// blend become one glDrawElements. The list is held until something needs
// the pixels (a read, a texture about to change) or the frame is shown, and
// then drawn into the off-screen frame in order.
#include <vector>

#include "platform/win32/gl_display.h"

namespace platform::win32 {

namespace {

constexpr int kMaxQuads = 16384;  // what the index buffer covers

struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

struct Command {
    bool clear = false;
    GLuint texture = 0;  // 0 draws untextured
    int blend = kBlendAlpha;
    int firstVertex = 0, quads = 0;
};

struct DrawList {
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    bool open = false;  // the last command still takes quads
};

DrawList& List() {
    static DrawList list;
    return list;
}

int BlendGroup(int blend) { return blend == kBlendSolid ? kBlendAlpha : blend; }

// The same sums as the desktop's renderer: add lights by the source's alpha,
// shade multiplies where the source is opaque, alpha blends over.
void UseBlend(int blend) {
    switch (blend) {
        case gfx::kBlendCopy: glDisable(GL_BLEND); return;
        case kBlendLight:
            glEnable(GL_BLEND);
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
        case kBlendShade:
            glEnable(GL_BLEND);
            gl::BlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            return;
        default:
            glEnable(GL_BLEND);
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
    }
}

void PointAttributesAt(int firstVertex) {
    const auto base = static_cast<uintptr_t>(firstVertex) * sizeof(Vertex);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(base));
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(base + 8));
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<const void*>(base + 16));
}

}  // namespace

void GlDrawAll() {
    DrawList& list = List();
    list.open = false;
    GlDisplay& g = Gl();
    if (list.commands.empty() || !g.context) {
        list.commands.clear();
        list.vertices.clear();
        return;
    }
    BindGlFrame();
    gl::UseProgram(g.program);
    gl::Uniform2f(g.screenSizeAt, float(g.width), float(g.height));
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(Vertex)), list.vertices.data(),
                   GL_STREAM_DRAW);
    for (GLuint a = 0; a < 3; ++a) gl::EnableVertexAttribArray(a);
    gl::ActiveTexture(GL_TEXTURE0);
    for (const Command& c : list.commands) {
        if (c.clear) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        UseBlend(c.blend);
        glBindTexture(GL_TEXTURE_2D, c.texture ? c.texture : g.white);
        PointAttributesAt(c.firstVertex);
        glDrawElements(GL_TRIANGLES, c.quads * 6, GL_UNSIGNED_SHORT, nullptr);
    }
    list.commands.clear();
    list.vertices.clear();
}

void GlDiscardDraws() {
    List().commands.clear();
    List().vertices.clear();
    List().open = false;
}

void GlQueueQuad(GLuint texture, int blend, const gfx::Quad& quad) {
    DrawList& list = List();
    const int group = BlendGroup(blend);
    Command* last = list.open ? &list.commands.back() : nullptr;
    if (!last || last->texture != texture || last->blend != group || last->quads == kMaxQuads) {
        list.commands.push_back(Command{false, texture, group, int(list.vertices.size()), 0});
        list.open = true;
        last = &list.commands.back();
    }
    const gfx::DrawState& st = gfx::State();
    const bool opaque = blend == kBlendSolid || blend == gfx::kBlendCopy;
    const auto alpha = uint8_t(opaque ? 255 : int(st.alpha * 255.0f + 0.5f));
    for (int k = 0; k < 4; ++k) {
        list.vertices.push_back(Vertex{quad.corner[k].x, quad.corner[k].y, quad.uv[k].x, quad.uv[k].y,
                                       uint8_t(st.red), uint8_t(st.green), uint8_t(st.blue), alpha});
    }
    ++last->quads;
}

void GlQueueClear() {
    GlDiscardDraws();  // what lies under a clear never shows
    List().commands.push_back(Command{true, 0, kBlendAlpha, 0, 0});
}

}  // namespace platform::win32
