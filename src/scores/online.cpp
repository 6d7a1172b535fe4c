#include "scores/online.h"
// STUB
int activeField = 0;
void CleanLoginFields() {}
