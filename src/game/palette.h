#pragma once
// 28 numbered colours, each with a current colour and a target it fades toward.
#include <array>

extern std::array<int, 400> palette;  // current at 3i, target at 200 + 3i

void SetPaletteTarget(int entry, int red, int green, int blue);
void InitPalette();
void FadePalette(int step);
void UsePaletteColour(int entry, float alpha);
// Every slot back to 0, current colours black (tests).
void ResetPalette();
