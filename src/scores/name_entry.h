#pragma once
// Typing a name: one frame of text entry, and the name-entry screen after a game.
#include <string>

std::string TextEntry(const std::string& text);
void EnterName();
