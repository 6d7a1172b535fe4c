#pragma once
// This week's game, as the framework sees it.
#include "shell/plugged_game.h"

PluggedGame HeronWrenGame();
