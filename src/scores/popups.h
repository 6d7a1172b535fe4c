#pragma once
// The running score and the rising score popups.
#include <cstdint>

extern int32_t ScoreTotal;

void AddScore(int32_t n, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b);
void DrawScorePopups();
