#pragma once
// One frame of a game, everything before the frame routine: rules and drawing in their order.
#include "game/game_state.h"

struct GameInput {
    bool dive = false;   // action 10 or action 0 of player 1
    bool left = false;   // action 3
    bool right = false;  // action 5
};

GameInput ReadGameInput();
void RunGameFrame(GameState& state, const GameInput& input);
