#pragma once
// Orchard Catch as the framework sees it: who it is, and its plug points.
#include "orchard_rules.h"
#include "shell/plugged_game.h"

GameIdentity OrchardIdentity();
PluggedGame OrchardGame();

namespace orchard {
// The song's file name in the music folder, without ".ini".
inline constexpr const char* kSongName = "orchard";
inline constexpr int kTitleBeatMs = 280;  // calm on the title screen
inline constexpr int kPlayBeatMs = 220;   // livelier while the fruit falls

// The game in progress (or the last one), for tests that play it.
const OrchardState& GameInProgress();
}
