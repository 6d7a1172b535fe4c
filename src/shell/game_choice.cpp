/*
 * Defines the shared path, level and flags, all starting at 0.
 */
#include "shell/game_choice.h"

int currentGameMode = 0, currentLevel = 0, currentGameFlags = 0;
