/*
 * Keeps the running score total at zero; adding scores and drawing popups do nothing.
 */
#include "scores/popups.h"
// STUB
int32_t ScoreTotal = 0;
void AddScore(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void DrawScorePopups() {}
