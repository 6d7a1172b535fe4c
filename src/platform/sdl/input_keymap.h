#pragma once
// SDL keys to Windows virtual-key codes. Nothing outside src/platform/
// includes this.
#include <SDL.h>

namespace platform::internal {

// The virtual-key code of an SDL key event, 0 for keys the game has no code
// for. Letters and digits follow the keyboard layout (the key labelled A is
// 65 on any layout); every other key goes by its position.
int VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode);

}  // namespace platform::internal
