#pragma once
// The game's own images, loaded at every display setup after the engine test.
#include "platform/types.h"

extern platform::Handle gameSprites;  // the title art lives with the title screen

void LoadGameImages();
// The sprite strip alone: all the rules need (the collision shapes of the bird, notes and bouncers).
void LoadGameSprites();
