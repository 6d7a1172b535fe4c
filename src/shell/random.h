#pragma once
// The program's one random generator: the minimal-standard generator with
// multiplier 48271. The same seed always gives the same draws, which makes
// each path the same world every time.
#include <cstdint>

void SeedRandom(int32_t seed);
int32_t RandomState();
int RandInt(int a, int b);            // a..b inclusive
double RandReal(double a, double b);  // a up to b, in double like the draw itself
double RandUnit();                    // one real draw in [0, 1)
// Back to the state the program starts with (tests).
void ResetRandom();
