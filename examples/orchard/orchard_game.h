#pragma once
// Orchard Catch as the framework sees it: who it is, and its plug points.
#include "shell/plugged_game.h"

GameIdentity OrchardIdentity();
PluggedGame OrchardGame();

namespace orchard {
// The song's file name in the music folder, without ".ini".
inline constexpr const char* kSongName = "orchard";
}
