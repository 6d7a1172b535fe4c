#pragma once
// The orchard's rules: apples, golden apples and stones fall from the trees,
// the basket slides along the grass to catch the fruit and dodge the stones.
// Everything a game changes is in OrchardState, and one call steps it by one
// frame from one input, so a recorded game plays back the same.
#include <array>
#include <cstdint>
#include <vector>

#include "shell/random.h"

namespace orchard {

inline constexpr int kFallerSlots = 32;
inline constexpr int kStartLives = 3;
inline constexpr int kOverFrames = 150;  // "Game Over" stays this long before the name entry
inline constexpr int kQuitCode = 99;     // the game was left through the pause menu

// The badges a player can earn, by number.
inline constexpr int kBadgeFullBasket = 1;  // 25 apples in one game
inline constexpr int kBadgeTenInARow = 2;   // 10 apples in a row, none dropped
inline constexpr int kBadgeGoldenTouch = 3; // a golden apple caught
inline constexpr int kFullBasketApples = 25;
inline constexpr int kTenInARowStreak = 10;

enum class Kind : uint8_t { None, Apple, Golden, Stone };

struct Faller {
    Kind kind = Kind::None;
    float x = 0, y = 0;  // centre, in virtual units
    float speed = 0;     // downward, per frame
    float spin = 0;      // drawing rotation in degrees
};

struct OrchardInput {
    bool left = false;
    bool right = false;
    bool dash = false;  // the basket moves faster while held
};

// What one frame's rules did, for the sounds, the popups and the badges.
struct Happening {
    enum class What { Caught, CaughtGolden, HitByStone, Dropped, Badge } what;
    float x = 0, y = 0;
    int points = 0;  // Caught and CaughtGolden
    int badge = 0;   // Badge
};

namespace phase {
enum : int { Playing = 1, Over = 2 };
}

struct OrchardState {
    std::array<Faller, kFallerSlots> fallers{};
    float basketX = 0;
    int lives = kStartLives;
    int caught = 0;  // apples of either kind caught this game
    int streak = 0;  // apples caught since the last one dropped or stone hit
    int frame = 0;
    int nextSpawn = 0;  // frames until the next faller
    int phase = phase::Playing;
    int overTimer = 0;
    int endCode = 0;  // 0 running, 1 finished, kQuitCode quit
    int path = 0;
    int score = 0;
    uint32_t badges = 0;  // bit k - 1 for badge k, earned this game
    int width = 1280, height = 960;  // the virtual size the game was set up for
    RandomGenerator random;          // seeded with the path
};

// A fresh game on path 0, 1 or 2 (gentle, windy, stormy) for a virtual size.
void SetUp(OrchardState& state, int path, int width, int height);
// One frame of the rules; what happened is appended to happenings.
void Step(OrchardState& state, const OrchardInput& input, std::vector<Happening>& happenings);

// Where the basket rides and where fruit lands, for the drawing.
float BasketY(const OrchardState& state);
float GroundY(const OrchardState& state);

// The input as a recording keeps it: left 1, right 2, dash 4.
uint16_t InputWord(const OrchardInput& input);
OrchardInput InputFromWord(uint16_t word);
// Every bit a recording's input word uses: left, right and dash.
inline constexpr uint16_t kAllInputBits = 1 | 2 | 4;

}  // namespace orchard
