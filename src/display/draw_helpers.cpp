#include "display/draw_helpers.h"
// STUB
std::array<int, 20> spriteCount{};
std::array<int, 20> spriteBudget{};
Colour3 backgroundColour{0.2f, 0, 1};
Colour3 backgroundTarget{0.2f, 0, 1};
void DrawTextAligned(int, int, const std::string&, int, int) {}
void SetScaleXY(float, float) {}
void SetRotationDeg(float) {}
void ResetDrawState() {}
void SetBlendKind(int) {}
void SetColourAlpha(float, float, float, float) {}
void SelectFont(int, int) {}
float ClampFloat(float v, float, float) { return v; }
bool PointerOver(int, int, int, int) { return false; }
void ClearFrame(int) {}
void DrawImageBudgeted(platform::Handle, int, int, int, int) {}
void DrawImageGlow(platform::Handle, int, int, int, platform::Handle, float, float) {}
void DrawBackground() {}
