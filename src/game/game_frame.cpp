/*
 * Turns player 1's controls into a GameInput and packs it into the word a recording keeps, and
 * back again. It runs one game frame, interleaving drawing with the phase rules in a fixed order.
 * Live play and recorded play both pass their input through RunGameFrame. InputBitsRead tells
 * which bits of a word a frame's rules could have read.
 */
#include "game/game_frame.h"

#include "display/draw_helpers.h"
#include "game/game_draw.h"
#include "input/controls.h"

GameInput ReadGameInput() {
    constexpr int kPlayer = 1;  // only player 1 plays
    GameInput input;
    input.dive = ControlDown(action::Button1, kPlayer) || ControlDown(action::Up, kPlayer);
    input.left = ControlDown(action::Left, kPlayer);
    input.right = ControlDown(action::Right, kPlayer);
    return input;
}

namespace {
constexpr uint16_t kDiveBit = 1, kLeftBit = 2, kRightBit = 4;
}

uint16_t InputWord(const GameInput& input) {
    return uint16_t((input.dive ? kDiveBit : 0) | (input.left ? kLeftBit : 0) | (input.right ? kRightBit : 0));
}

GameInput InputFromWord(uint16_t word) {
    GameInput input;
    input.dive = (word & kDiveBit) != 0;
    input.left = (word & kLeftBit) != 0;
    input.right = (word & kRightBit) != 0;
    return input;
}

uint16_t InputBitsRead(int phaseBefore, int phaseAfter) {
    uint16_t bits = 0;
    // Worked cases: ready before and diving after gives 1 | 2 | 4 = 7; diving before gives 6;
    // ready staying ready gives 1; over gives 0.
    if (phaseBefore == gamephase::Ready) bits |= kDiveBit;
    // The frame a dive starts steers already.
    if (phaseBefore == gamephase::Diving || (phaseBefore == gamephase::Ready && phaseAfter != gamephase::Ready))
        bits |= kLeftBit | kRightBit;
    return bits;
}

void RunGameFrame(GameState& state, const GameInput& input) {
    ClearFrame(1);
    ResetDrawState();
    DrawBackgroundTiles(state);
    DrawFloor(state);
    DrawFarGlow(state);
    DrawFarScenery(state);
    DriftFarScenery(state);
    DrawWalls(state);
    MoveCamera(state);
    DrawNotesAndBouncers(state);
    // The phases are tested in turn on the updated phase. So a frame whose StepReady starts a dive
    // also runs StepDive and CollideBird, and a frame that ends the dive also runs StepOver.
    if (state.phase == gamephase::Ready) {
        StepReady(state, input.dive);
        DrawPowerBar(state);
    }
    if (state.phase == gamephase::Diving) {
        StepDive(state, input.left, input.right);
        CollideBird(state);
    }
    if (state.phase == gamephase::Over) {
        ResetDrawState();
        StepOver(state);
        DrawResultBanners(state);
    }
    DrawInstructionBanners(state);
    ResetDrawState();
    for (Particle& particle : state.particles)
        if (StepParticle(particle)) DrawParticle(particle, state.scroll);
    ResetDrawState();
    DrawBird(state);
    DrawNearScenery(state);
    DriftNearScenery(state);
    DrawScore();
    ReleaseDiveLatch(state, input.dive);
}
