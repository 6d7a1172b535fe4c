#include "display/assets.h"
// STUB
std::array<platform::Handle, 20> namedFonts{};
std::array<platform::Handle, 100> fontFamilies{};
platform::Handle iconsSmooth = 0, iconsCrisp = 0;
platform::Handle logoImage = 0, communityLogoImage = 0;
platform::Handle badgeSound = 0, badgeImage = 0;
float fontFactor = 1, smallFontFactor = 1;
void LoadCommonAssets() {}
