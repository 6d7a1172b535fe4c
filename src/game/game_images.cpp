#include "game/game_images.h"
// STUB
platform::Handle gameLogo = 0, menuSmooth = 0, menuCrisp = 0, gameSprites = 0;
void LoadGameImages() {}
