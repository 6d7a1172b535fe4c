#pragma once
// Typing a name: one frame of text entry, and the name-entry screen after a game.
#include <string>

// One frame of typing: at most one typed character added (codes 32 to 255,
// never "|"), and the last one removed when Backspace was hit.
std::string TextEntry(const std::string& text);
// Edits playerName until Enter is hit, the mouse button or Escape is down.
void EnterName();
