#include "display/draw_helpers.h"

#include <cmath>
#include <cstdint>

#include "display/assets.h"
#include "display/display_state.h"
#include "display/frame_state.h"
#include "platform/graphics.h"
#include "shell/settings.h"

std::array<int, 20> spriteCount{};
std::array<int, 20> spriteBudget{};
Colour3 backgroundColour{0.2f, 0, 1};
Colour3 backgroundTarget{0.2f, 0, 1};

namespace {

constexpr int kMainSlot = 1;
constexpr int kGlowSlot = 2;
constexpr int kClearedSlots = 10;

// On a slow system images are drawn only on frames whose toggle is 0; the
// other frames are never presented.
bool FrameGateSkips() { return Settings[setting::ESS] == 1 && frameToggle == 1; }

bool TakeSprite(int slot) {
    if (slot < 0 || slot >= static_cast<int>(spriteCount.size())) return false;
    if (spriteCount[slot] >= spriteBudget[slot]) return false;
    ++spriteCount[slot];
    return true;
}

// (x, y) names the top-left corner of the scaled image; images draw centred.
float CentreX(platform::Handle image, int x, float sx) { return x + platform::ImageWidth(image) * sx / 2; }
float CentreY(platform::Handle image, int y, float sy) { return y + platform::ImageHeight(image) * sy / 2; }

void StepTowards(float& c, float t) {
    c = c - (c - t) / 16;
    if (std::fabs(c - t) < 0.005f) c = t;
}

}  // namespace

void DrawTextAligned(int x, int y, const std::string& text, int alignX, int alignY) {
    const int width = platform::TextWidth(text);
    const int height = platform::TextHeight(text);
    if (alignX == 1) x -= width / 2;
    if (alignX == 2) x -= width;
    if (alignY == 1) y -= height / 2;
    if (alignY == 2) y -= height;
    platform::DrawText(static_cast<float>(x), static_cast<float>(y), text);
}

void SetScaleXY(float sx, float sy) { platform::SetScale(sx, sy == kOmittedScale ? sx : sy); }

void SetRotationDeg(float angle) { platform::SetRotation(angle); }

void ResetDrawState() {
    platform::SetRotation(0);
    platform::SetScale(1, 1);
    platform::SetColour(255, 255, 255);
    platform::SetAlpha(1);
    SetBlendKind(kBlendKindAlpha);
}

void SetBlendKind(int kind) {
    static constexpr int kCodes[] = {platform::kBlendSolid, platform::kBlendAlpha, platform::kBlendShade,
                                     platform::kBlendLight};
    if (kind >= kBlendKindSolid && kind <= kBlendKindLight) platform::SetBlend(kCodes[kind]);
}

void SetColourAlpha(float red, float green, float blue, float alpha) {
    platform::SetColour(static_cast<int>(ClampFloat(red, 0, 255)), static_cast<int>(ClampFloat(green, 0, 255)),
                        static_cast<int>(ClampFloat(blue, 0, 255)));
    if (alpha != kOmittedAlpha) platform::SetAlpha(ClampFloat(alpha, 0, 1));
}

void SelectFont(int family, int sizeIndex) {
    if (family < 1 || family > 3) family = 1;
    if (sizeIndex < 0 || sizeIndex > 8) sizeIndex = 0;
    platform::SetFont(fontFamilies[(family - 1) * 10 + sizeIndex]);
}

// Written with plain comparisons so a NaN comes out as hi rather than reaching
// an integer conversion.
float ClampFloat(float v, float lo, float hi) {
    const float smaller = v < hi ? v : hi;
    return lo > smaller ? lo : smaller;
}

bool PointerOver(int x, int y, int w, int h) {
    // 64-bit sums: a rectangle reaching past the int range still tests sanely.
    const int64_t px = pointerX, py = pointerY;
    return x < px && px < int64_t{x} + w && y < py && py < int64_t{y} + h;
}

void ClearFrame(int clear) {
    if (clear == 1) platform::ClearBackBuffer();
    for (int slot = 1; slot <= kClearedSlots; ++slot) spriteCount[slot] = 0;
}

void DrawImageBudgeted(platform::Handle image, int x, int y, int frame, int slot) {
    if (FrameGateSkips()) return;
    float sx = 1, sy = 1;
    platform::GetScale(sx, sy);
    if (!TakeSprite(slot)) return;
    platform::DrawImage(image, CentreX(image, x, sx), CentreY(image, y, sy), frame);
}

void DrawImageGlow(platform::Handle image, int x, int y, int frame, platform::Handle glow, float glowScale,
                   float glowAlpha) {
    if (FrameGateSkips()) return;
    float sx = 1, sy = 1;
    platform::GetScale(sx, sy);
    const float alpha = platform::GetAlpha();
    const int blend = platform::GetBlend();

    DrawImageBudgeted(image, x, y, frame, kMainSlot);

    platform::SetScale(glowScale * sx, glowScale * sy);
    platform::SetAlpha(alpha * glowAlpha);
    SetBlendKind(kBlendKindLight);
    if (TakeSprite(kGlowSlot)) {
        platform::DrawImage(glow != 0 ? glow : image, CentreX(image, x, sx), CentreY(image, y, sy), frame);
    }

    platform::SetScale(sx, sy);
    platform::SetAlpha(alpha);
    platform::SetBlend(blend);
}

namespace {

// The bands cost a software renderer most of a frame: it tests every pixel of
// a band's bounding box, and a band 3080 units long on the diagonal spans the
// whole screen. Yet they change only while the colour moves. So the finished
// background is copied off the screen once and drawn back as one opaque
// picture for as long as the colour and the display stay the same.
struct BackgroundCopy {
    platform::Handle image = 0;
    Colour3 colour{-1, -1, -1};
    int width = 0, height = 0;  // virtual units the bands were laid out in
};
BackgroundCopy backgroundCopy;

bool SameColour(const Colour3& a, const Colour3& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A copy is stale when the display was opened again (its handle no longer
// names an image of the display's size), resized, or the colour moved.
bool CopyIsCurrent() {
    const BackgroundCopy& c = backgroundCopy;
    return c.image != 0 && platform::ImageWidth(c.image) == platform::DisplayPixelWidth() &&
           platform::ImageHeight(c.image) == platform::DisplayPixelHeight() && c.width == virtualWidth &&
           c.height == virtualHeight && SameColour(c.colour, backgroundColour);
}

void DrawBands() {
    int brightness = 25;
    platform::SetRotation(-45);
    for (int y = 0; y <= virtualHeight; y += 10) {
        ++brightness;
        platform::SetColour(static_cast<int>(brightness * backgroundColour.red),
                            static_cast<int>(brightness * backgroundColour.green),
                            static_cast<int>(brightness * backgroundColour.blue));
        // Each band turns about its top-left corner, so the bands run diagonally.
        platform::DrawRect(-100, static_cast<float>(3 * y), static_cast<float>(virtualWidth + 1800), 30);
    }
}

// Called right after the bands: the screen was cleared just before them.
void KeepCopy() {
    BackgroundCopy& c = backgroundCopy;
    const int w = platform::DisplayPixelWidth(), h = platform::DisplayPixelHeight();
    if (platform::ImageWidth(c.image) != w || platform::ImageHeight(c.image) != h) {
        platform::FreeImage(c.image);  // a handle of a closed display names nothing
        c.image = platform::CreateImage(w, h, 1, platform::kImageDynamic);
    }
    platform::GrabBackBuffer(c.image);
    c.colour = backgroundColour;
    c.width = virtualWidth;
    c.height = virtualHeight;
}

// Pixel for pixel: the copy is as large as the display, scaled back to units.
void DrawCopy() {
    const float vw = static_cast<float>(platform::VirtualWidth());
    const float vh = static_cast<float>(platform::VirtualHeight());
    platform::SetBlend(platform::kBlendSolid);
    platform::SetScale(vw / static_cast<float>(platform::DisplayPixelWidth()),
                       vh / static_cast<float>(platform::DisplayPixelHeight()));
    const bool centred = platform::AutoMidHandleOn();
    platform::DrawImage(backgroundCopy.image, centred ? vw / 2 : 0, centred ? vh / 2 : 0, 0);
}

}  // namespace

void DrawBackground() {
    ResetDrawState();
    StepTowards(backgroundColour.red, backgroundTarget.red);
    StepTowards(backgroundColour.green, backgroundTarget.green);
    StepTowards(backgroundColour.blue, backgroundTarget.blue);
    if (CopyIsCurrent()) {
        DrawCopy();
    } else {
        DrawBands();
        KeepCopy();
    }
    ResetDrawState();
}

void ResetDrawHelpers() {
    platform::FreeImage(backgroundCopy.image);
    backgroundCopy = BackgroundCopy{};
    spriteCount.fill(0);
    spriteBudget.fill(0);
    backgroundColour = {0.2f, 0, 1};
    backgroundTarget = {0.2f, 0, 1};
}
