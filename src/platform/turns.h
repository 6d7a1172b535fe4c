#pragma once
// The cosine and sine of a turn in degrees, the same to the last bit on every
// system: the drawing and the pixel collision both turn by these, and a
// collision decides a game, so a replay must see the same numbers wherever it
// is stepped. C libraries round sin and cos differently in the last bit, so
// none is asked.
namespace platform {

struct Turn {
    float cos = 1, sin = 0;
};

// Whole degrees come from a fixed table; any other angle from our own
// routine of + - * / in double. Not-a-number or infinite degrees give
// not-a-number in both, which places nothing.
Turn TurnByDegrees(float degrees);

namespace internal {
// The table's entry for 0 to 720 whole degrees (whole turns and negative
// angles come back to it).
inline constexpr int kTurnTableLast = 720;
Turn TableTurn(int degrees);
// The routine alone, for any angle below 2^24 in size (whole ones too), for its tests.
Turn ComputedTurn(float degrees);
}  // namespace internal

}  // namespace platform
