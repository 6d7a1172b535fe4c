#include <algorithm>
#include <cmath>

#include "game/game_state.h"

namespace {

constexpr int kMaxPower = 24;
constexpr float kSteer = 0.15f;
constexpr float kGravity = 0.3f;
constexpr float kMaxFall = 12, kMaxRise = -42;
constexpr float kMaxSideways = 18;
constexpr float kWallMargin = 224;   // the walls stand this far in from each side
constexpr float kWallBounce = 0.9f;
constexpr float kThinAir = -1024;    // above this height gravity doubles

}  // namespace

void MoveCamera(GameState& state) {
    // Eases toward the target of the previous frame, which leads the bird by three times its fall.
    state.scroll -= (state.scroll - state.cameraTarget) / 10;
    state.cameraTarget = state.bird.y - (320 - 3 * state.bird.vy);
}

void StepReady(GameState& state, bool diveHeld) {
    state.power += 1;
    if (state.power > kMaxPower) state.power = 1;
    if (state.slide < 0) state.slide += 1;
    if (diveHeld && !state.diveLatch) {
        state.diveLatch = true;
        state.phase = gamephase::Diving;
        state.bird.vx = float(state.power + 4);
        state.bird.vy = -12;
        state.slide = 1;
    }
}

void StepDive(GameState& state, bool steerLeft, bool steerRight) {
    Bird& bird = state.bird;
    const float width = float(state.width), floorY = float(16 * state.height);
    if (state.slide < 64) state.slide += 1;
    if (steerLeft) bird.vx -= kSteer;
    if (steerRight) bird.vx += kSteer;
    if (bird.angle > 360) bird.angle -= 360;
    if (bird.angle < 0) bird.angle += 360;
    if (bird.vx < -0.3f || bird.vx > 0.3f) bird.angle = int(float(bird.angle) + 0.5f * bird.vx);
    bird.x += bird.vx;
    bird.y += bird.vy / 2;
    bird.vy += kGravity;
    bird.vy = std::clamp(bird.vy, kMaxRise, kMaxFall);
    bird.vx = std::clamp(bird.vx, -kMaxSideways, kMaxSideways);
    // No left wall until the bird has once been right of it: it leaves the perch from inside the wall.
    if (bird.x > kWallMargin) state.leftWallArmed = true;
    if (bird.x < kWallMargin && state.leftWallArmed) {
        bird.x = kWallMargin;
        bird.vx = std::fabs(kWallBounce * bird.vx);
    }
    if (bird.x > width - kWallMargin) {
        bird.x = width - kWallMargin;
        bird.vx = -std::fabs(kWallBounce * bird.vx);
    }
    if (bird.y > floorY) {
        bird.y = floorY;
        bird.vx = bird.vy = 0;
        state.phase = gamephase::Over;
    }
    if (bird.y < kThinAir) bird.vy += kGravity;
}

void StepOver(GameState& state) {
    state.overTimer += 1;
    if (state.overTimer > 280) state.endCode = gameend::Finished;
}

void ReleaseDiveLatch(GameState& state, bool diveHeld) {
    if (!diveHeld) state.diveLatch = false;
}
