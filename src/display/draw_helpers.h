#pragma once
// Drawing helpers over the platform's drawing layer: aligned text, colour and
// scale with optional arguments, blend kinds, fonts by family and size, the
// pointer test, budgeted sprites and the animated background.
#include <array>
#include <string>

#include "platform/types.h"

// Omitted optional arguments are passed as these values.
inline constexpr float kOmittedAlpha = 37171648.0f;
inline constexpr float kOmittedScale = -37171648.0f;

// Sprites drawn this frame and allowed per frame: slot 1 main, 2 glow, 3 particles.
extern std::array<int, 20> spriteCount;
extern std::array<int, 20> spriteBudget;

struct Colour3 {
    float red, green, blue;
};
extern Colour3 backgroundColour;  // moves toward the target in DrawBackground
extern Colour3 backgroundTarget;

// Blend kinds for SetBlendKind.
inline constexpr int kBlendKindSolid = 0;
inline constexpr int kBlendKindAlpha = 1;
inline constexpr int kBlendKindShade = 2;
inline constexpr int kBlendKindLight = 3;

void DrawTextAligned(int x, int y, const std::string& text, int alignX, int alignY);
void SetScaleXY(float sx, float sy = kOmittedScale);
void SetRotationDeg(float angle);
void ResetDrawState();
void SetBlendKind(int kind);  // one of the kinds below; others change nothing
void SetColourAlpha(float red, float green, float blue, float alpha = kOmittedAlpha);
void SelectFont(int family, int sizeIndex);
float ClampFloat(float v, float lo, float hi);
bool PointerOver(int x, int y, int w, int h);
void ClearFrame(int clear);
void DrawImageBudgeted(platform::Handle image, int x, int y, int frame, int slot);
void DrawImageGlow(platform::Handle image, int x, int y, int frame, platform::Handle glow,
                   float glowScale, float glowAlpha);
void DrawBackground();
// Zero counts and budgets, background colour and target back to (0.2, 0, 1) (tests).
void ResetDrawHelpers();
