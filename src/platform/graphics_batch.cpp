// The batcher: every draw is a transformed quad, and runs of quads that share
// a texture and a blend go to SDL in one SDL_RenderGeometry call.
#include <vector>

#include "platform/graphics_internal.h"

namespace platform::gfx {

namespace {

// Past this many quads a batch is sent anyway, to bound its memory.
constexpr int kMaxQuads = 16384;

struct Batch {
    SDL_Texture* texture = nullptr;
    int blend = kBlendAlpha;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  // two triangles per quad
    int quads = 0;
};

Batch& B() {
    static Batch batch = [] {
        Batch b;
        b.vertices.reserve(size_t(kMaxQuads) * 4);
        b.indices.reserve(size_t(kMaxQuads) * 6);
        return b;
    }();
    return batch;
}

SDL_BlendMode SdlBlend(int blend) {
    switch (blend) {
        case kBlendLight: return SDL_BLENDMODE_ADD;
        // Multiply where the source is opaque, untouched where it is
        // transparent, so a masked shade sprite darkens only its shape.
        case kBlendShade: return SDL_BLENDMODE_MUL;
        // Solid draws use the texture's own alpha as an alpha test (the cut-out
        // of a masked image stays see-through) but ignore the state's alpha.
        default: return SDL_BLENDMODE_BLEND;
    }
}

// Solid and alpha share one SDL blend mode, so they batch together.
int BlendGroup(int blend) { return blend == kBlendSolid ? kBlendAlpha : blend; }

}  // namespace

void FlushBatch() {
    Batch& b = B();
    if (b.quads == 0) return;
    SDL_Renderer* renderer = Screen().renderer;
    if (renderer) {
        SDL_BlendMode mode = SdlBlend(b.blend);
        if (b.texture) {
            SDL_SetTextureBlendMode(b.texture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, mode);
        }
        SDL_RenderGeometry(renderer, b.texture, b.vertices.data(), int(b.vertices.size()),
                           b.indices.data(), int(b.indices.size()));
    }
    b.vertices.clear();
    b.indices.clear();
    b.quads = 0;
}

void DiscardBatch() {
    Batch& b = B();
    b.vertices.clear();
    b.indices.clear();
    b.quads = 0;
    b.texture = nullptr;
}

void ForgetTexture(SDL_Texture* texture) {
    if (B().texture == texture) {
        FlushBatch();
        B().texture = nullptr;
    }
}

void QueueQuad(SDL_Texture* texture, int blend, const Quad& quad) {
    Batch& b = B();
    int group = BlendGroup(blend);
    if (b.quads > 0 && (b.texture != texture || b.blend != group || b.quads == kMaxQuads)) FlushBatch();
    b.texture = texture;
    b.blend = group;
    const DrawState& st = State();
    SDL_Color colour{Uint8(st.red), Uint8(st.green), Uint8(st.blue),
                     Uint8(blend == kBlendSolid ? 255 : int(st.alpha * 255.0f + 0.5f))};
    const int first = int(b.vertices.size());
    for (int k = 0; k < 4; ++k) b.vertices.push_back(SDL_Vertex{quad.corner[k], colour, quad.uv[k]});
    for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(first + k);
    ++b.quads;
}

}  // namespace platform::gfx
