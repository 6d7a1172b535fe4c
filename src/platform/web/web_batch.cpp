// The frame's draw list on WebGL: runs of quads that share a texture and a
// blend become one glDrawElements. The list is held until something needs
// the pixels (a read, a texture about to change) or the frame is shown, and
// then drawn into the off-screen frame in order.
//
// A frame whose list is exactly that of the frame the canvas shows (the
// title left alone, say) is not drawn again: the canvas keeps its picture.
// Where WebGL draws on the processor (SwiftShader) filling the frame's pixels
// is nearly all of its cost.
#include <cstring>
#include <unordered_map>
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
    uint64_t version = 0;        // of the texture's pixels when queued
    int blend = kBlendAlpha;
    int firstVertex = 0, quads = 0;
};

bool SameCommand(const Command& a, const Command& b) {
    return a.kind == b.kind && a.texture == b.texture && a.version == b.version && a.blend == b.blend &&
           a.firstVertex == b.firstVertex && a.quads == b.quads;
}

struct DrawList {
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    bool open = false;  // the last command still takes quads
};

bool SameList(const DrawList& a, const DrawList& b) {
    if (a.commands.size() != b.commands.size() || a.vertices.size() != b.vertices.size()) return false;
    for (size_t i = 0; i < a.commands.size(); ++i)
        if (!SameCommand(a.commands[i], b.commands[i])) return false;
    return a.vertices.empty() || std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) == 0;
}

struct Frames {
    DrawList current;  // since the last clear, or the last draw
    DrawList shown;    // what the canvas shows, when shownValid
    bool shownValid = false;
    bool touched = false;   // the off-screen frame was drawn into since the last present
    bool mustShow = true;   // the next frame is drawn whatever it holds
    std::unordered_map<Texture*, uint64_t> versions;
    uint64_t nextVersion = 1;
};

Frames& TheFrames() {
    static Frames frames;
    return frames;
}

DrawList& List() { return TheFrames().current; }

uint64_t VersionOf(Texture* texture) {
    if (!texture) return 0;
    const auto found = TheFrames().versions.find(texture);
    return found == TheFrames().versions.end() ? 0 : found->second;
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

void Draw(const DrawList& list) {
    WebDisplay& web = Web();
    if (list.commands.empty() || !web.context) return;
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
}

void StartOver(DrawList& list) {
    list.commands.clear();
    list.vertices.clear();
    list.open = false;
}

// Something needs the pixels before the present: what is queued is drawn now.
void DrawAll() {
    Frames& f = TheFrames();
    f.current.open = false;
    if (f.current.commands.empty()) return;
    Draw(f.current);
    f.touched = true;
    StartOver(f.current);
}

}  // namespace

void TextureChanged(Texture* texture) {
    if (texture) TheFrames().versions[texture] = TheFrames().nextVersion++;
}

void FlushBatch() { DrawAll(); }

void DiscardBatch() {
    Frames& f = TheFrames();
    StartOver(f.current);
    StartOver(f.shown);
    f.shownValid = false;
    f.touched = false;
    f.mustShow = true;
    f.versions.clear();
}

// What was queued with the old pixels is drawn with them; the frame shown
// drew with them too, so no later frame matches it.
void ForgetTexture(Texture* texture) {
    DrawAll();
    if (!texture) return;
    Frames& f = TheFrames();
    for (const Command& c : f.shown.commands)
        if (c.texture == texture) f.shownValid = false;
    f.versions.erase(texture);
}

void QueueQuad(Texture* texture, int blend, const Quad& quad) {
    DrawList& list = List();
    const int group = BlendGroup(blend);
    Command* last = list.open ? &list.commands.back() : nullptr;
    if (!last || last->texture != texture || last->blend != group || last->quads == kMaxQuads) {
        list.commands.push_back(
            Command{CommandKind::Geometry, texture, VersionOf(texture), group, int(list.vertices.size()), 0});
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
    StartOver(list);
    list.commands.push_back(Command{CommandKind::Clear, nullptr, 0, kBlendAlpha, 0, 0});
}

// WebGL fills every image itself (no lent pixels), so nothing is queued here.
void QueueFill(const FillWork&) {}

// The frame is drawn in one go at the present: nothing is gained by drawing
// before the pacing wait, since WebGL only queues the work anyway.
void SubmitFrameSoFar() {}

bool FinishFrameDraws() {
    Frames& f = TheFrames();
    f.current.open = false;
    if (!Web().context) {
        StartOver(f.current);
        return false;
    }
    const bool wholeFrame = !f.current.commands.empty() && f.current.commands.front().kind == CommandKind::Clear;
    if (wholeFrame && !f.touched && !f.mustShow && f.shownValid && SameList(f.current, f.shown)) {
        ++ShortcutCounts().framesNotDrawnAgain;
        StartOver(f.current);
        return false;
    }
    Draw(f.current);
    std::swap(f.shown, f.current);
    f.shownValid = wholeFrame && !f.touched;
    StartOver(f.current);
    f.touched = false;
    f.mustShow = false;
    return true;
}

void ShowAgainNextFrame() { TheFrames().mustShow = true; }

seams::RendererCounts& ShortcutCounts() {
    static seams::RendererCounts counts;
    return counts;
}

}  // namespace platform::gfx
