#include "display/display_state.h"
#include "game/game_state.h"
#include "scores/popups.h"
#include "scores/scores.h"
#include "shell/random.h"

GameState game;

void SetUpGame(GameState& state, int path) {
    ScoreTotal = 0;
    badgeMask = 0;
    for (int i = 1; i <= 30; ++i) bestValues[i] = 0;
    // Every field back to its start, not only the kinds: a particle left over
    // from the last game would otherwise keep moving unseen.
    state = GameState{};
    SeedRandom(path);
    const int width = virtualWidth, height = virtualHeight;
    for (int n = 0; n < kObjectCount; ++n) {
        WorldObject& object = state.objects[n];
        // Notes and bouncers make the scenery draws too: the order of draws is what keeps each path's world.
        object.kind = RandInt(kind::FirstScenery, kind::LastScenery);
        object.x = float(RandInt(-128, width + 128));
        object.y = float(RandInt(-1280, 16 * height - 512));
        if (n <= kLastTarget) {
            object.kind = n < 50 ? kind::Note : kind::Bouncer;
            object.x = float(RandInt(172, width - 236));
            object.y = float(RandInt(240, 16 * height - 256));
        }
        object.drift = RandReal(0.3, 1.0);
    }
}

void DriftFarScenery(GameState& state) {
    const int width = virtualWidth;
    for (int i = kFirstFarScenery; i <= kLastFarScenery; ++i) {
        WorldObject& object = state.objects[i];
        object.x -= object.drift;
        if (object.x < -200) object.x = float(width + 200);
    }
}

void DriftNearScenery(GameState& state) {
    const int width = virtualWidth;
    for (int i = kFirstNearScenery; i < kObjectCount; ++i) {
        WorldObject& object = state.objects[i];
        object.x -= 1.3f * object.drift;
        if (object.x < -300) object.x = float(width + 300);
    }
}
