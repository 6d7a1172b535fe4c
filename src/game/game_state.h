#pragma once
// Everything one game changes: the world's objects, the particles, the bird
// and the game variables. The rules step this state; the drawing only reads it.
#include <array>
#include <string>

#include "shell/random.h"

// Records 0 to 49 are notes, 50 to 64 bouncers, 65 to 250 far scenery, 251 to 500 near scenery.
inline constexpr int kObjectCount = 501;
inline constexpr int kLastTarget = 64;  // notes and bouncers: the objects the bird can hit
inline constexpr int kFirstFarScenery = 65;
inline constexpr int kLastFarScenery = 250;
inline constexpr int kFirstNearScenery = 251;
inline constexpr int kParticleCount = 251;
inline constexpr int kParticlesPerHit = 33;

namespace kind {
enum : int { None = 0, Bouncer = 1, Note = 3, FirstScenery = 9, LastScenery = 16 };
}

namespace gamephase {
enum : int { Ready = 1, Diving = 2, Over = 3 };
}

struct WorldObject {
    int kind = kind::None;  // drawn with sprite frame kind - 1
    float x = 0, y = 0;     // world position
    float drift = 0;        // leftward speed of scenery
};

struct Particle {
    int kind = kind::None;  // the kind of the object that made it; 0 free
    float x = 0, y = 0, vx = 0, vy = 0;
    float life = 0;
};

struct Bird {
    float x = 48, y = 232;
    float vx = 0, vy = 0;
    int angle = 0;  // drawing rotation in degrees
};

// How a game stands: still running, finished (the result has been shown), or
// left through the pause menu.
namespace gameend {
enum Code : int { Running = 0, Finished = 1, Quit = 99 };
}

struct GameState {
    std::array<WorldObject, kObjectCount> objects{};
    std::array<Particle, kParticleCount> particles{};
    Bird bird;
    int phase = gamephase::Ready;
    int power = 0;    // the bar, 1 to 24 while ready
    int bounces = 1;  // 1 + bouncers hit
    int notes = 1;    // 1 + notes collected
    int slide = -32;  // sideways slide of the instruction banners
    int overTimer = 0;
    gameend::Code endCode = gameend::Running;
    float scroll = 0;  // world y at the top of the screen
    float cameraTarget = 0;
    bool diveLatch = true;  // the dive control must be released before a dive
    bool leftWallArmed = false;
    // The virtual size the world was built for: the walls, the floor and the
    // scenery's wrap keep to it even if the display changes during the game.
    int width = 1280, height = 960;
    RandomGenerator random;  // seeded with the path; particles and pitches draw from it too
};

// The game in progress (or the last one); the score popups read its scroll.
extern GameState game;

// ---- World (world.cpp) -------------------------------------------------------
// Resets the score and the state, seeds the game's generator with the path and
// builds its world for the virtual size width x height.
void SetUpGame(GameState& state, int path, int width, int height);
// The same for the display's virtual size.
void SetUpGame(GameState& state, int path);
void DriftFarScenery(GameState& state);
void DriftNearScenery(GameState& state);

// ---- Bird (bird.cpp) ---------------------------------------------------------
void MoveCamera(GameState& state);
// The ready phase: the power bar cycles, the banners slide in, a dive starts.
void StepReady(GameState& state, bool diveHeld);
// The diving phase up to the collisions: steering, gravity, walls, floor.
void StepDive(GameState& state, bool steerLeft, bool steerRight);
void StepOver(GameState& state);
// Clears the dive latch once no dive control is held.
void ReleaseDiveLatch(GameState& state, bool diveHeld);

// ---- Collisions (collisions.cpp) ---------------------------------------------
// Tests the bird against every note and bouncer, pixel by pixel, and applies the hits.
void CollideBird(GameState& state);
// What touching object i does: particles, score, bounce, sound; the object goes.
void HitObject(GameState& state, int index);

// ---- Particles (particles.cpp) -----------------------------------------------
void SpawnParticle(GameState& state, int particleKind, int x, int y);
// Ages a particle; true when it is still bright enough to move, and so is drawn this frame.
bool StepParticle(Particle& particle);

// ---- Love note (love_note.cpp) -----------------------------------------------
std::string LoveNote(int notes);
