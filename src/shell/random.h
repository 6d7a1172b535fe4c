#pragma once
// The minimal-standard generator with multiplier 48271. The same seed always
// gives the same draws, which makes each path the same world every time.
// The program shares one generator (the free functions below); a game keeps
// its own in its state, so that nothing outside the game (the pause menu's
// scatter, the name entry) changes what the game draws next, and a recorded
// game plays back the same.
#include <cstdint>

class RandomGenerator {
public:
    void Seed(int32_t seed);
    int32_t State() const { return state_; }
    int Int(int a, int b);            // a..b inclusive
    double Real(double a, double b);  // a up to b, in double like the draw itself
    double Unit();                    // one real draw in [0, 1)

private:
    // Where the generator starts, and where a seed that would leave it stuck starts instead.
    static constexpr int32_t kFallbackState = 4660;
    int32_t Step();
    int32_t state_ = kFallbackState;
};

// The program's shared generator.
void SeedRandom(int32_t seed);
int32_t RandomState();
int RandInt(int a, int b);
double RandReal(double a, double b);
double RandUnit();
// Back to the state the program starts with (tests).
void ResetRandom();
