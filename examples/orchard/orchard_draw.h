#pragma once
// Drawing one frame of the orchard: sky, trees, fallers, basket, grass and
// the counters. It reads the state and never changes it.
#include "orchard_rules.h"
#include "platform/types.h"

namespace orchard {

extern platform::Handle sprites;  // gfx.png: the cells of Cell below

namespace cell {
enum : int { Apple = 0, Golden = 1, Stone = 2, Basket = 3, Leaf = 4, Heart = 5, Tree = 6, Grass = 7 };
}

void DrawFrame(const OrchardState& state);

}  // namespace orchard
