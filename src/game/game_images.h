#pragma once
// The game's own images, loaded at every display setup after the engine test.
#include "platform/types.h"

extern platform::Handle gameLogo, menuSmooth, menuCrisp, gameSprites;

void LoadGameImages();
