#pragma once
// The page's key names (KeyboardEvent.code, where a key sits) to the
// framework's key codes (Windows virtual-key codes). Letters and digits are
// named by what the player's layout prints on them (the browser's keyCode),
// as on the desktop.
#include <string>

namespace platform::web {

// 0 for a key the game has no code for.
int VirtualKeyFromCode(const std::string& code, unsigned long layoutKeyCode);

}  // namespace platform::web
