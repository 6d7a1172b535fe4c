// The retained drawing state and the draws of images, rectangles and lines.
#include <algorithm>
#include <cmath>

#include "platform/graphics_internal.h"
#include "platform/turns.h"

namespace platform {

namespace gfx {

DrawState& State() {
    static DrawState state;
    return state;
}

EarlierWays& Earlier() {
    static EarlierWays ways;
    return ways;
}

Transform CurrentTransform(float x, float y) {
    const DrawState& st = State();
    // Positive degrees turn clockwise on a screen whose y grows downward.
    // The collision's own turns, so what is drawn is what collides.
    const Turn turn = TurnByDegrees(st.rotation);
    const float cs = turn.cos, sn = turn.sin;
    const Display& s = Screen();
    return Transform{cs * st.scaleX, -sn * st.scaleY, sn * st.scaleX, cs * st.scaleY,
                     x, y, s.pixelsPerUnitX, s.pixelsPerUnitY, s.pixelShift};
}

}  // namespace gfx

void seams::DrawTurnedTextByGlyphs(bool on) { gfx::Earlier().turnedTextByGlyphs = on; }

// ---- State -------------------------------------------------------------------

void SetColour(int red, int green, int blue) {
    gfx::DrawState& st = gfx::State();
    st.red = std::clamp(red, 0, 255);
    st.green = std::clamp(green, 0, 255);
    st.blue = std::clamp(blue, 0, 255);
}

void GetColour(int& red, int& green, int& blue) {
    const gfx::DrawState& st = gfx::State();
    red = st.red;
    green = st.green;
    blue = st.blue;
}

void SetAlpha(float alpha) {
    // NaN counts as 0 rather than slipping through the clamp.
    gfx::State().alpha = alpha > 0 ? std::min(alpha, 1.0f) : 0.0f;
}

float GetAlpha() { return gfx::State().alpha; }

void SetBlend(int blendCode) {
    if (blendCode >= kBlendSolid && blendCode <= kBlendShade) gfx::State().blend = blendCode;
}

int GetBlend() { return gfx::State().blend; }
void SetRotation(float degrees) { gfx::State().rotation = degrees; }
float GetRotation() { return gfx::State().rotation; }

void SetScale(float sx, float sy) {
    gfx::State().scaleX = sx;
    gfx::State().scaleY = sy;
}

void GetScale(float& sx, float& sy) {
    sx = gfx::State().scaleX;
    sy = gfx::State().scaleY;
}

void SetFont(Handle font) { gfx::State().font = font; }
Handle GetFont() { return gfx::State().font; }
void SetAutoMidHandle(bool on) {
    if (on) gfx::State().autoMidHandle = true;
}

bool AutoMidHandleOn() { return gfx::State().autoMidHandle; }

// ---- Draws -------------------------------------------------------------------

namespace {

// An upright, unfiltered, fully opaque frame drawn in white at full alpha
// (or solid) over anything leaves exactly its own pixels: it can be copied
// instead of blended. (A filtered frame's edges mix with its transparent
// surroundings, so it never qualifies.)
bool CopiesAsItIs(const gfx::Image& image, int frame, bool turned) {
    const gfx::DrawState& st = gfx::State();
    if (turned || (image.flags & kImageFiltered) || !image.opaque[size_t(frame)]) return false;
    if (st.red != 255 || st.green != 255 || st.blue != 255) return false;
    return st.blend == kBlendSolid || (st.blend == kBlendAlpha && int(st.alpha * 255.0f + 0.5f) >= 255);
}

}  // namespace

void DrawImage(Handle image, float x, float y, int frame) {
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Image, image, frame, x, y, 0, 0, "");
    if (seams::discardDraws || gfx::dropDraws) return;
    const gfx::Image* img = gfx::FindImage(image);
    if (!img || !img->texture || frame < 0 || frame >= img->frames) return;
    const gfx::Transform t = gfx::CurrentTransform(x, y);
    float w = float(img->width), h = float(img->height);
    float left = gfx::State().autoMidHandle ? -w * 0.5f : 0.0f;
    float top = gfx::State().autoMidHandle ? -h * 0.5f : 0.0f;
    // Frames sit in a grid with a one-pixel gutter, so filtering never bleeds
    // a neighbour's pixels in.
    float u0 = float((frame % img->columns) * (img->width + 1) + 1) / float(img->textureWidth);
    float v0 = float((frame / img->columns) * (img->height + 1) + 1) / float(img->textureHeight);
    // Only the part of the frame that shows; the transparent rest would
    // draw nothing at full cost. A dynamic image has no outline: all of it.
    const gfx::Outline o = img->outlines.empty() ? gfx::Outline{0, 0, w, h, false} : img->outlines[size_t(frame)];
    if (o.empty) return;
    const bool turned = t.b != 0 || t.c != 0;
    // Turned and scaled images on the software renderer are filled by our
    // own code (graphics_raster.cpp), which does them faster than SDL; SDL
    // still copies the ones drawn pixel for pixel, which it does fast, and
    // filtered ones.
    const bool scaled = std::fabs(t.a * t.px - 1) > 1e-4f || std::fabs(t.d * t.py - 1) > 1e-4f;
    if ((turned || scaled) && !(img->flags & kImageFiltered) && gfx::CanFillTurnedImage(*img)) {
        const gfx::Point corner = t.Apply(left + o.left, top + o.top);
        const gfx::ImageSpan span{{corner.x - t.shift, corner.y - t.shift},
                                  {t.a * t.px, t.c * t.py},
                                  {t.b * t.px, t.d * t.py},
                                  o.left,
                                  o.top,
                                  o.right - o.left,
                                  o.bottom - o.top};
        const gfx::DrawState& st = gfx::State();
        const int blend = CopiesAsItIs(*img, frame, turned) ? gfx::kBlendCopy : st.blend;
        const gfx::FillColour colour{unsigned(st.red), unsigned(st.green), unsigned(st.blue),
                                     st.blend == kBlendSolid ? 255u : unsigned(st.alpha * 255.0f + 0.5f), blend};
        gfx::QueueFill(gfx::FillWork{img, frame, span, colour});
        return;
    }
    const float du = 1.0f / float(img->textureWidth), dv = 1.0f / float(img->textureHeight);
    const float ua = u0 + o.left * du, ub = u0 + o.right * du, va = v0 + o.top * dv, vb = v0 + o.bottom * dv;
    const float x0 = left + o.left, x1 = left + o.right, y0 = top + o.top, y1 = top + o.bottom;
    gfx::Quad q{{t.Apply(x0, y0), t.Apply(x1, y0), t.Apply(x1, y1), t.Apply(x0, y1)},
                {{ua, va}, {ub, va}, {ub, vb}, {ua, vb}}};
    gfx::QueueQuad(img->texture, CopiesAsItIs(*img, frame, turned) ? gfx::kBlendCopy : gfx::State().blend, q);
}

void DrawRect(float x, float y, float width, float height) {
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Rect, 0, 0, x, y, width, height, "");
    if (seams::discardDraws || gfx::dropDraws) return;
    if (!gfx::Screen().white) return;
    const gfx::Transform t = gfx::CurrentTransform(x, y);
    gfx::Quad q{{t.Apply(0, 0), t.Apply(width, 0), t.Apply(width, height), t.Apply(0, height)},
                {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    gfx::QueueQuad(gfx::Screen().white, gfx::State().blend, q);
}

void DrawLine(float x1, float y1, float x2, float y2) {
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Line, 0, 0, x1, y1, x2, y2, "");
    if (seams::discardDraws || gfx::dropDraws) return;
    if (!gfx::Screen().white) return;
    // The second point turns and scales with the state about the first; the
    // line is one display pixel wide, drawn as a thin quad so it batches with
    // rectangles.
    const gfx::Transform t = gfx::CurrentTransform(x1, y1);
    gfx::Point a = t.Apply(0, 0), b = t.Apply(x2 - x1, y2 - y1);
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    float ux = 1, uy = 0;
    if (length > 0) ux = dx / length, uy = dy / length;
    // Half a pixel beyond each end, so both end pixels are covered.
    float ex = ux * 0.5f, ey = uy * 0.5f, nx = -uy * 0.5f, ny = ux * 0.5f;
    gfx::Quad q{{{a.x - ex + nx, a.y - ey + ny},
                 {b.x + ex + nx, b.y + ey + ny},
                 {b.x + ex - nx, b.y + ey - ny},
                 {a.x - ex - nx, a.y - ey - ny}},
                {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    gfx::QueueQuad(gfx::Screen().white, gfx::State().blend, q);
}

}  // namespace platform
