#include "game/game_state.h"

void SpawnParticle(GameState& state, int particleKind, int x, int y) {
    // The highest free slot first; with every slot in use the particle is not made.
    int slot = kParticleCount - 1;
    while (slot >= 0 && state.particles[slot].kind != kind::None) --slot;
    if (slot < 0) return;
    Particle& particle = state.particles[slot];
    RandomGenerator& random = state.random;
    particle.kind = particleKind;
    particle.x = float(x + random.Real(-64, 64));
    particle.y = float(y + random.Real(-64, 64));
    particle.vx = random.Real(-0.3, 0.3);
    particle.vy = random.Real(-16, -6);
    // Note particles burst every way; bouncer particles float up.
    if (particleKind == kind::Note) {
        particle.vx = random.Real(-8, 8);
        particle.vy = random.Real(-5, 5);
    }
    particle.life = float(random.Int(400, 600));
}

bool StepParticle(Particle& particle) {
    particle.life -= 1.8f;
    if (particle.life < 2) {
        particle.life = 0;
        particle.kind = kind::None;
    }
    if (particle.life <= 5) return false;
    particle.x += particle.vx;
    particle.y += particle.vy;
    if (particle.kind == kind::Note) particle.vy += 0.2f;
    if (particle.kind == kind::Bouncer) particle.vy += 0.05f;
    return true;
}
