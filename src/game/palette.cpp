#include "game/palette.h"
// STUB
std::array<int, 400> palette{};
void SetPaletteTarget(int, int, int, int) {}
void InitPalette() {}
void FadePalette(int) {}
void UsePaletteColour(int, float) {}
