/*
 * Each frame, CollideBird tests the bird against target objects 0 to kLastTarget. It skips empty
 * slots and any object more than kNearEnough away on either axis before the costly pixel test. On
 * a touch, HitObject spawns particles, adds score, plays a sound and empties the slot, so each
 * object counts once. Notes and bouncers multiply each other's score.
 */
#include <algorithm>
#include <cmath>

#include "audio/effects.h"
#include "display/score_popups.h"
#include "game/game_images.h"
#include "game/game_state.h"
#include "platform/graphics.h"

namespace {

constexpr float kNearEnough = 164;  // farther apart than this, two sprites cannot touch
constexpr int kBirdFrame = 1;
constexpr int kNoteEffect = 2, kBouncerEffect = 3;

// The pixel test places both sprites as the world's hit shapes: the object
// at scale 2 and the bird at scale 1.5, each centred on its own offset point.
bool PixelsTouch(const Bird& bird, const WorldObject& object) {
    platform::Placement objectPlace;
    // Placed at scale 2 with a 32 offset; the bird uses a 48 offset at scale 1.5.
    objectPlace.x = float(int(object.x - 32));
    objectPlace.y = float(int(object.y - 32));
    objectPlace.frame = object.kind - 1;
    objectPlace.scaleX = objectPlace.scaleY = 2;
    platform::Placement birdPlace;
    birdPlace.x = float(int(bird.x - 48));
    birdPlace.y = float(int(bird.y - 48));
    birdPlace.frame = kBirdFrame;
    birdPlace.rotation = float(bird.angle);
    birdPlace.scaleX = birdPlace.scaleY = 1.5f;
    return platform::ImagesCollide(gameSprites, objectPlace, gameSprites, birdPlace);
}

}  // namespace

void HitObject(GameState& state, int index) {
    WorldObject& object = state.objects[index];
    Bird& bird = state.bird;
    // Horizontal push away from the bouncer's centre: bird.x 300 against object.x 200 gives
    // (300-32-200)/2 = 34, clamped to 18.
    const float deflect = std::clamp((bird.x - 32 - object.x) / 2, -18.0f, 18.0f);
    for (int i = 0; i < kParticlesPerHit; ++i) SpawnParticle(state, object.kind, int(object.x), int(object.y));
    if (object.kind == kind::Bouncer) {
        state.bounces += 1;
        // bounces is raised first: with 3 notes and this being the second bounce, the gain is
        // 2*3*2 = 12.
        ScoreTotal += 2 * state.notes * state.bounces;
        bird.vx = deflect;
        // Always upward, at four times the fall speed; StepDive then clamps it to -42.
        bird.vy = -std::fabs(4 * bird.vy);
        PlayEffect(kBouncerEffect, state.random.Real(0.7, 1.3), 1, 0);
    } else if (object.kind == kind::Note) {
        state.notes += 1;
        // Before the first bounce, bounces is 0, so a note raises the count but scores nothing.
        ScoreTotal += state.notes * state.bounces;
        PlayEffect(kNoteEffect, state.random.Real(0.7, 1.3), 1, 0);
    }
    // The emptied slot fails the kind check in CollideBird and DrawObjectLayer, so it is neither
    // hit nor drawn again.
    object.kind = kind::None;
}

void CollideBird(GameState& state) {
    const Bird& bird = state.bird;
    for (int i = 0; i <= kLastTarget; ++i) {
        const WorldObject& object = state.objects[i];
        if (object.kind <= 0) continue;
        if (std::fabs(bird.x - object.x) >= kNearEnough || std::fabs(bird.y - object.y) >= kNearEnough) continue;
        if (PixelsTouch(bird, object)) HitObject(state, i);
    }
}
