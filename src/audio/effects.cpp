#include "audio/effects.h"
// STUB
std::array<platform::Handle, 201> EffectTable{};
std::array<platform::Handle, 260> ChannelTable{};
int effectCursor = 20;
platform::Handle jingleChannel = 0;
void LoadEffects() {}
void PlayEffect(int, float, float, float) {}
void PlayJingle(platform::Handle) {}
void ResetEffects() {}
