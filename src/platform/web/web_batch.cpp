// The frame's draw list on WebGL: runs of quads that share a texture and a
// blend become one glDrawElements. The list is held until something needs
// the pixels (a read, a texture about to change) or the frame is shown, and
// then drawn into the off-screen frame in order.
#include <vector>

#include "platform/web/web_display.h"

namespace platform::gfx {

namespace {

// 16-bit indices reach 65536 vertices: 16384 quads a draw.
constexpr int kMaxQuads = 16384;

struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

enum class CommandKind { Geometry, Clear };

struct Command {
    CommandKind kind = CommandKind::Geometry;
    Texture* texture = nullptr;  // null draws untextured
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
        case kBlendCopy: glDisable(GL_BLEND); return;
        case kBlendLight:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
        case kBlendShade:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            return;
        default:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
    }
}

void PointAttributesAt(int firstVertex) {
    const auto base = static_cast<uintptr_t>(firstVertex) * sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(base));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(base + 8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(base + 16));
}

void DrawAll() {
    DrawList& list = List();
    list.open = false;
    WebDisplay& web = Web();
    if (list.commands.empty() || !web.context) {
        list.commands.clear();
        list.vertices.clear();
        return;
    }
    BindFrame();
    glUseProgram(web.program);
    glUniform2f(web.screenSizeAt, float(web.width), float(web.height));
    glBindBuffer(GL_ARRAY_BUFFER, web.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, web.indexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(Vertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glActiveTexture(GL_TEXTURE0);
    for (const Command& c : list.commands) {
        if (c.kind == CommandKind::Clear) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        UseBlend(c.blend);
        glBindTexture(GL_TEXTURE_2D, c.texture ? c.texture->id : web.white.id);
        PointAttributesAt(c.firstVertex);
        glDrawElements(GL_TRIANGLES, c.quads * 6, GL_UNSIGNED_SHORT, nullptr);
    }
    list.commands.clear();
    list.vertices.clear();
}

}  // namespace

void TextureChanged(Texture*) {}

void FlushBatch() { DrawAll(); }

void DiscardBatch() {
    List().commands.clear();
    List().vertices.clear();
    List().open = false;
}

// What was queued with the old pixels is drawn with them.
void ForgetTexture(Texture*) { DrawAll(); }

void QueueQuad(Texture* texture, int blend, const Quad& quad) {
    DrawList& list = List();
    const int group = BlendGroup(blend);
    Command* last = list.open ? &list.commands.back() : nullptr;
    if (!last || last->texture != texture || last->blend != group || last->quads == kMaxQuads) {
        list.commands.push_back(Command{CommandKind::Geometry, texture, group, int(list.vertices.size()), 0});
        list.open = true;
        last = &list.commands.back();
    }
    const DrawState& st = State();
    const auto alpha = uint8_t(blend == kBlendSolid || blend == kBlendCopy ? 255 : int(st.alpha * 255.0f + 0.5f));
    for (int k = 0; k < 4; ++k) {
        list.vertices.push_back(Vertex{quad.corner[k].x, quad.corner[k].y, quad.uv[k].x, quad.uv[k].y,
                                       uint8_t(st.red), uint8_t(st.green), uint8_t(st.blue), alpha});
    }
    ++last->quads;
}

void QueueClear() {
    DrawList& list = List();
    // What lies under a clear never shows.
    list.commands.clear();
    list.vertices.clear();
    list.open = false;
    list.commands.push_back(Command{CommandKind::Clear, nullptr, kBlendAlpha, 0, 0});
}

// WebGL fills every image itself (no lent pixels), so nothing is queued here.
void QueueFill(const FillWork&) {}

// The frame is drawn in one go at the present: nothing is gained by drawing
// before the pacing wait, since WebGL only queues the work anyway.
void SubmitFrameSoFar() {}

bool FinishFrameDraws() {
    DrawAll();
    return Web().context != 0;
}

void ShowAgainNextFrame() {}

seams::RendererCounts& ShortcutCounts() {
    static seams::RendererCounts counts;
    return counts;
}

}  // namespace platform::gfx
