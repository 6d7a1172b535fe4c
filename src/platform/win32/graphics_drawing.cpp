// Textures, the frame's draws and the window's pixels for the drawing core.
// With OpenGL every call goes to its batch (gl_batch.cpp). Without it every
// draw goes straight into the back buffer on the processor, in the order it
// comes: the draw list is the sequence of calls itself, and turned and scaled
// images come through the core's own filler, which writes into the same
// pixels (BorrowFillTarget).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics_internal.h"
#include "platform/win32/gl_display.h"
#include "platform/win32/win32_display.h"

namespace platform::gfx {

namespace {

// Turned images in a row are handed to the filler as one run, which it can
// share with its helper thread; anything else drawn ends the run first.
std::vector<FillWork>& FillRun() {
    static std::vector<FillWork> run;
    return run;
}

void FillHeldRun() {
    std::vector<FillWork>& run = FillRun();
    if (run.empty()) return;
    FillTurnedImagesNow(run.data(), run.size());
    run.clear();
}

}  // namespace

Texture* MakeTexture(int width, int height, const uint32_t* argb, bool filtered) {
    if (!win32::TheWindow().handle || width <= 0 || height <= 0) return nullptr;
    auto* texture = new win32::SoftTexture;
    texture->width = width;
    texture->height = height;
    texture->filtered = filtered;
    if (win32::GlDrawing()) {
        texture->glName = win32::GlMakeTexture(width, height, argb, filtered);
        return win32::Core(texture);
    }
    texture->argb.assign(size_t(width) * size_t(height), 0);
    if (argb) std::memcpy(texture->argb.data(), argb, texture->argb.size() * sizeof(uint32_t));
    TextureChanged(win32::Core(texture));
    return win32::Core(texture);
}

void UpdateTexture(Texture* texture, int x, int y, int width, int height, const uint32_t* argb) {
    win32::SoftTexture* t = win32::Soft(texture);
    if (!t || !argb || width <= 0 || height <= 0) return;
    if (t->glName) {
        // Only the part inside the texture: GL refuses the whole call otherwise.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + width, t->width), y1 = std::min(y + height, t->height);
        if (x0 >= x1 || y0 >= y1) return;
        std::vector<uint32_t> part(size_t(x1 - x0) * size_t(y1 - y0));
        for (int row = y0; row < y1; ++row)
            std::memcpy(&part[size_t(row - y0) * size_t(x1 - x0)],
                        argb + size_t(row - y) * size_t(width) + size_t(x0 - x), size_t(x1 - x0) * 4);
        win32::GlUpdateTexture(t->glName, x0, y0, x1 - x0, y1 - y0, part.data());
        return;
    }
    for (int row = 0; row < height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= t->height) continue;
        for (int column = 0; column < width; ++column) {
            const int tx = x + column;
            if (tx >= 0 && tx < t->width)
                t->argb[size_t(ty) * size_t(t->width) + size_t(tx)] = argb[size_t(row) * size_t(width) + size_t(column)];
        }
    }
    TextureChanged(texture);
}

void DestroyTexture(Texture* texture) {
    win32::SoftTexture* t = win32::Soft(texture);
    if (t) win32::GlDeleteTexture(t->glName);
    delete t;
}

int MaxTextureSide() { return win32::GlDrawing() ? win32::GlMaxTextureSide() : 0; }

bool ReadDisplayPixels(int x, int y, int width, int height, uint32_t* argb) {
    win32::Window& w = win32::TheWindow();
    if (!w.handle || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > w.width || y + height > w.height)
        return false;
    if (win32::GlDrawing()) return win32::GlReadPixels(x, y, width, height, argb);
    FlushBatch();
    for (int row = 0; row < height; ++row) {
        const uint32_t* from = w.pixels.data() + size_t(y + row) * size_t(w.width) + size_t(x);
        uint32_t* to = argb + size_t(row) * size_t(width);
        for (int column = 0; column < width; ++column) to[column] = from[column] | 0xFF000000u;
    }
    return true;
}

// Every read here is made at once: none is left on its way.
bool StartDisplayRead() { return false; }
DisplayRead FinishDisplayRead(std::vector<uint32_t>&, int&, int&) { return DisplayRead::Lost; }
void DropDisplayRead() {}

// OpenGL draws every image itself: its pixels are never lent.
bool HasFillTarget() { return win32::TheWindow().handle != nullptr && !win32::GlDrawing(); }

bool BorrowFillTarget(FillTarget& target) {
    win32::Window& w = win32::TheWindow();
    if (!w.handle || w.pixels.empty() || win32::GlDrawing()) return false;
    target.pixels = w.pixels.data();
    target.pitch = w.width * 4;
    target.clipX = 0;
    target.clipY = 0;
    target.clipWidth = w.width;
    target.clipHeight = w.height;
    return true;
}

void ReturnFillTarget() {}

void QueueQuad(Texture* texture, int blend, const Quad& quad) {
    win32::Window& w = win32::TheWindow();
    if (!w.handle) return;
    if (win32::GlDrawing()) {
        const win32::SoftTexture* t = win32::Soft(texture);
        win32::GlQueueQuad(t ? t->glName : 0, blend, quad);
        return;
    }
    FillHeldRun();
    const DrawState& st = State();
    const uint32_t alpha = blend == kBlendSolid || blend == kBlendCopy ? 255u : uint32_t(st.alpha * 255.0f + 0.5f);
    win32::DrawQuad(w.Target(), win32::Soft(texture), blend, quad,
                    win32::SoftColour{uint32_t(st.red), uint32_t(st.green), uint32_t(st.blue), alpha});
}

void QueueClear() {
    if (win32::GlDrawing()) return win32::GlQueueClear();
    FillRun().clear();  // under the clear: never seen
    win32::Window& w = win32::TheWindow();
    std::fill(w.pixels.begin(), w.pixels.end(), 0xFF000000u);
}

void QueueFill(const FillWork& work) { FillRun().push_back(work); }

void FlushBatch() {
    FillHeldRun();
    win32::GlDrawAll();
}
void DiscardBatch() {
    FillRun().clear();
    win32::GlDiscardDraws();
}
// What was queued with the old pixels is drawn with them.
void ForgetTexture(Texture*) { FlushBatch(); }
void TextureChanged(Texture*) {}
void SubmitFrameSoFar() { FillHeldRun(); }
bool FinishFrameDraws() {
    FlushBatch();
    return true;
}
void ShowAgainNextFrame() {}

seams::RendererCounts& ShortcutCounts() {
    static seams::RendererCounts counts;
    return counts;
}

}  // namespace platform::gfx
