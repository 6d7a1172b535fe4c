#include "display/display_state.h"
#include "display/score_popups.h"
#include "game/game_state.h"
#include "scores/scores.h"

GameState game;

void SetUpGame(GameState& state, int path) { SetUpGame(state, path, virtualWidth, virtualHeight); }

void SetUpGame(GameState& state, int path, int width, int height) {
    ScoreTotal = 0;
    badgeMask = 0;
    for (int i = 1; i <= 30; ++i) bestValues[i] = 0;
    // Every field back to its start, not only the kinds: a particle left over
    // from the last game would otherwise keep moving unseen.
    state = GameState{};
    state.width = width;
    state.height = height;
    RandomGenerator& random = state.random;
    random.Seed(path);
    for (int n = 0; n < kObjectCount; ++n) {
        WorldObject& object = state.objects[n];
        // Notes and bouncers make the scenery draws too: the order of draws is what keeps each path's world.
        object.kind = random.Int(kind::FirstScenery, kind::LastScenery);
        object.x = float(random.Int(-128, width + 128));
        object.y = float(random.Int(-1280, 16 * height - 512));
        if (n <= kLastTarget) {
            object.kind = n < 50 ? kind::Note : kind::Bouncer;
            object.x = float(random.Int(172, width - 236));
            object.y = float(random.Int(240, 16 * height - 256));
        }
        object.drift = random.Real(0.3, 1.0);
    }
}

void DriftFarScenery(GameState& state) {
    const int width = state.width;
    for (int i = kFirstFarScenery; i <= kLastFarScenery; ++i) {
        WorldObject& object = state.objects[i];
        object.x -= object.drift;
        if (object.x < -200) object.x = float(width + 200);
    }
}

void DriftNearScenery(GameState& state) {
    const int width = state.width;
    for (int i = kFirstNearScenery; i < kObjectCount; ++i) {
        WorldObject& object = state.objects[i];
        object.x -= 1.3f * object.drift;
        if (object.x < -300) object.x = float(width + 300);
    }
}
