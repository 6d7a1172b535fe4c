#pragma once
// This week's game, as the framework sees it: who it is, and its four plug points.
#include "shell/plugged_game.h"

GameIdentity HeronWrenIdentity();
PluggedGame HeronWrenGame();
