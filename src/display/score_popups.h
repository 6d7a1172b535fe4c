#pragma once
// The running score and the rising score popups.
#include <cstdint>
#include <list>

extern int32_t ScoreTotal;

// A score popup: points shown where they were earned, rising and fading for 120 frames.
class ore {
public:
    int32_t n = 0;        // points shown
    float x = 0, y = 0;   // centre, in world units
    int32_t t = 0;        // frames left to live
    int32_t r = 0, g = 0, b = 0;
};

extern std::list<ore> popupList;  // oldest first

void AddScore(int32_t n, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b);
void DrawScorePopups();
// No score, no popups (tests).
void ResetScorePopups();
