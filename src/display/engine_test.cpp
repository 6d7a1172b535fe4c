#include "display/engine_test.h"
// STUB
void EngineTest(int, int) {}
