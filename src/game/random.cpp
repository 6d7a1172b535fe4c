/*
 * Fixed random answers: seeding does nothing, and each range gives its low end.
 */
#include "game/random.h"
// STUB
void SeedRandom(int32_t) {}
int32_t RandomState() { return 0; }
int RandInt(int a, int) { return a; }
float RandReal(float a, float) { return a; }
double RandUnit() { return 0; }
