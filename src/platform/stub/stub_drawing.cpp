// The stub back-end's drawing: no textures, no draw list, no window pixels
// and no fonts. The core keeps its shapes (collisions work) and draws nothing.
#include "platform/graphics_internal.h"
#include "platform/text_rasteriser.h"

namespace platform::gfx {

Texture* MakeTexture(int, int, const uint32_t*, bool) { return nullptr; }
void UpdateTexture(Texture*, int, int, int, int, const uint32_t*) {}
void DestroyTexture(Texture*) {}
int MaxTextureSide() { return 0; }
bool ReadDisplayPixels(int, int, int, int, uint32_t*) { return false; }
bool StartDisplayRead() { return false; }
DisplayRead FinishDisplayRead(std::vector<uint32_t>&, int&, int&) { return DisplayRead::Lost; }
void DropDisplayRead() {}
bool HasFillTarget() { return false; }
bool BorrowFillTarget(FillTarget&) { return false; }
void ReturnFillTarget() {}

void QueueQuad(Texture*, int, const Quad&) {}
void QueueClear() {}
void QueueFill(const FillWork&) {}
void FlushBatch() {}
void DiscardBatch() {}
void ForgetTexture(Texture*) {}
void TextureChanged(Texture*) {}
void SubmitFrameSoFar() {}
bool FinishFrameDraws() { return false; }
void ShowAgainNextFrame() {}
seams::RendererCounts& ShortcutCounts() {
    static seams::RendererCounts counts;
    return counts;
}


}  // namespace platform::gfx
