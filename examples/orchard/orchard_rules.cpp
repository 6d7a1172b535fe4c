// The orchard's rules: spawning from the path's own generator, the basket, the
// catches and drops, the hearts and the badges, one frame per call.
#include "orchard_rules.h"

#include <algorithm>
#include <cmath>

namespace orchard {
namespace {

constexpr float kBasketSpeed = 12, kDashSpeed = 22;
constexpr float kCatchHalfWidth = 62;  // how far from the basket's centre a faller still lands in it
constexpr float kBasketMargin = 64;    // the basket keeps this far from the screen's edges
constexpr int kAppleBasePoints = 10;
constexpr int kGoldenPoints = 100;
constexpr int kGoldenOneIn = 12;  // one apple in this many is golden

// How each path plays: the frames between fallers at the start and at the
// fastest, the fall speeds, and the share of stones in percent.
struct PathRules {
    int firstGap, shortestGap;
    float slowest, fastest;
    int stonePercent;
};
constexpr PathRules kPaths[3] = {
    {64, 26, 3.0f, 5.5f, 15},
    {52, 20, 4.0f, 7.0f, 25},
    {42, 15, 5.0f, 8.5f, 33},
};

const PathRules& Rules(const OrchardState& state) { return kPaths[std::clamp(state.path, 0, 2)]; }

// Every ten seconds the trees shed a little faster.
float Hurry(const OrchardState& state) { return 1.0f + 0.08f * float(state.frame / 600); }

void Spawn(OrchardState& state) {
    const PathRules& rules = Rules(state);
    auto slot = std::find_if(state.fallers.begin(), state.fallers.end(),
                             [](const Faller& f) { return f.kind == Kind::None; });
    if (slot == state.fallers.end()) return;
    Faller& faller = *slot;
    if (state.random.Int(1, 100) <= rules.stonePercent) faller.kind = Kind::Stone;
    else faller.kind = state.random.Int(1, kGoldenOneIn) == 1 ? Kind::Golden : Kind::Apple;
    faller.x = float(state.random.Int(int(kBasketMargin), state.width - int(kBasketMargin)));
    faller.y = 150;  // just below the tree crowns
    faller.speed = float(state.random.Real(rules.slowest, rules.fastest)) * Hurry(state);
    faller.spin = float(state.random.Int(0, 359));
    const int gap = std::max(rules.shortestGap, int(float(rules.firstGap) / Hurry(state)));
    state.nextSpawn = state.random.Int(gap / 2, gap + gap / 2);
}

void EarnBadge(OrchardState& state, int badge, float x, float y, std::vector<Happening>& happenings) {
    const uint32_t bit = 1u << (badge - 1);
    if (state.badges & bit) return;
    state.badges |= bit;
    happenings.push_back({Happening::What::Badge, x, y, 0, badge});
}

void Catch(OrchardState& state, Faller& faller, std::vector<Happening>& happenings) {
    const float x = faller.x, y = BasketY(state) - 40;
    const bool golden = faller.kind == Kind::Golden;
    const int points = golden ? kGoldenPoints : kAppleBasePoints * (1 + std::min(state.streak, 20) / 5);
    ++state.caught;
    ++state.streak;
    state.score += points;
    happenings.push_back({golden ? Happening::What::CaughtGolden : Happening::What::Caught, x, y, points, 0});
    if (golden) EarnBadge(state, kBadgeGoldenTouch, x, y, happenings);
    if (state.caught >= kFullBasketApples) EarnBadge(state, kBadgeFullBasket, x, y, happenings);
    if (state.streak >= kTenInARowStreak) EarnBadge(state, kBadgeTenInARow, x, y, happenings);
}

void LoseLife(OrchardState& state) {
    state.streak = 0;
    if (state.lives > 0 && --state.lives == 0) state.phase = phase::Over;
}

void MoveBasket(OrchardState& state, const OrchardInput& input) {
    const float speed = input.dash ? kDashSpeed : kBasketSpeed;
    if (input.left) state.basketX -= speed;
    if (input.right) state.basketX += speed;
    state.basketX = std::clamp(state.basketX, kBasketMargin, float(state.width) - kBasketMargin);
}

void MoveFallers(OrchardState& state, std::vector<Happening>& happenings) {
    const float catchLine = BasketY(state) - 24;
    for (Faller& faller : state.fallers) {
        if (faller.kind == Kind::None) continue;
        const float before = faller.y;
        faller.y += faller.speed;
        faller.spin += faller.speed;
        const bool crossedRim = before < catchLine && faller.y >= catchLine;
        if (crossedRim && std::fabs(faller.x - state.basketX) <= kCatchHalfWidth) {
            if (faller.kind == Kind::Stone) {
                happenings.push_back({Happening::What::HitByStone, faller.x, catchLine, 0, 0});
                LoseLife(state);
            } else {
                Catch(state, faller, happenings);
            }
            faller.kind = Kind::None;
        } else if (faller.y >= GroundY(state)) {
            // A stone falls in the grass harmlessly; a dropped apple is bruised and costs
            // a life, a dropped golden one only the streak.
            if (faller.kind == Kind::Apple) {
                happenings.push_back({Happening::What::Dropped, faller.x, GroundY(state), 0, 0});
                LoseLife(state);
            } else if (faller.kind == Kind::Golden) {
                happenings.push_back({Happening::What::Dropped, faller.x, GroundY(state), 0, 0});
                state.streak = 0;
            }
            faller.kind = Kind::None;
        }
        if (state.phase != phase::Playing) return;
    }
}

}  // namespace

void SetUp(OrchardState& state, int path, int width, int height) {
    state = OrchardState{};
    state.path = std::clamp(path, 0, 2);
    state.width = std::max(width, 4 * int(kBasketMargin));
    state.height = std::max(height, 480);
    state.basketX = float(state.width) / 2;
    state.random.Seed(1000 + state.path * 7919);
    state.nextSpawn = 40;
}

void Step(OrchardState& state, const OrchardInput& input, std::vector<Happening>& happenings) {
    if (state.endCode != 0) return;
    if (state.phase == phase::Over) {
        if (++state.overTimer >= kOverFrames) state.endCode = 1;
        return;
    }
    ++state.frame;
    MoveBasket(state, input);
    if (--state.nextSpawn <= 0) Spawn(state);
    MoveFallers(state, happenings);
}

float BasketY(const OrchardState& state) { return float(state.height) - 110; }
float GroundY(const OrchardState& state) { return float(state.height) - 40; }

namespace {
constexpr uint16_t kLeftBit = 1, kRightBit = 2, kDashBit = 4;
}

uint16_t InputWord(const OrchardInput& input) {
    return uint16_t((input.left ? kLeftBit : 0) | (input.right ? kRightBit : 0) | (input.dash ? kDashBit : 0));
}

OrchardInput InputFromWord(uint16_t word) {
    return {(word & kLeftBit) != 0, (word & kRightBit) != 0, (word & kDashBit) != 0};
}

}  // namespace orchard
