#pragma once
// One frame of a game, everything before the frame routine: rules and drawing in their order.
#include <cstdint>

#include "game/game_state.h"

struct GameInput {
    bool dive = false;   // action 10 or action 0 of player 1
    bool left = false;   // action 3
    bool right = false;  // action 5
};

GameInput ReadGameInput();
// The input as a recording keeps it: dive 1, left 2, right 4.
uint16_t InputWord(const GameInput& input);
GameInput InputFromWord(uint16_t word);
// The bits of the input word a frame's rules read, from the phase before the
// frame and after it: the dive only while ready, the steering only while
// diving (from the frame the dive starts), nothing once the bird is down.
uint16_t InputBitsRead(int phaseBefore, int phaseAfter);
void RunGameFrame(GameState& state, const GameInput& input);
