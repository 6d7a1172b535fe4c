#pragma once
// The framework's own assets: fonts, icons, logos, badge art and sound.
#include <array>

#include "platform/types.h"

extern std::array<platform::Handle, 20> namedFonts;    // slots 1 to 13
extern std::array<platform::Handle, 100> fontFamilies;  // (family - 1) * 10 + size index
extern platform::Handle iconsSmooth, iconsCrisp;
extern platform::Handle logoImage, communityLogoImage;
extern platform::Handle badgeSound, badgeImage;
extern float fontFactor, smallFontFactor;

void LoadCommonAssets();
// Forgets every asset (their handles die with the display they were made
// for), for a test that starts afresh.
void ResetAssets();
