// The orchard's frame picture, back to front: sky, trees, fallers, grass,
// basket, counters, and "Game Over" at the end.
#include "orchard_draw.h"

#include <string>

#include "display/draw_helpers.h"
#include "display/score_popups.h"
#include "platform/graphics.h"

namespace orchard {

// Set by LoadSprites when the game's assets load; every DrawCell draws a frame of this strip, so
// no drawing here should run before that.
platform::Handle sprites = 0;

namespace {

constexpr int kSpriteSlot = 1;

// Half of a 64-unit cell, so DrawCell can start the image kHalfCell times the scale up and left of
// the point given; at scale 2 that is 64 units each way, which keeps (x, y) at the cell's centre.
constexpr float kHalfCell = 32;

// A cell centred on (x, y), scaled and turned about its centre.
void DrawCell(float x, float y, int frame, float scale, float angle = 0) {
    ResetDrawState();
    SetScaleXY(scale);
    SetRotationDeg(angle);
    DrawImageBudgeted(sprites, int(x - kHalfCell * scale), int(y - kHalfCell * scale), frame, kSpriteSlot);
}

// An afternoon sky in bands, lighter toward the horizon.
void DrawSky(const OrchardState& state) {
    constexpr int kBands = 12;
    const float bandHeight = float(state.height) / kBands;
    ResetDrawState();
    for (int band = 0; band < kBands; ++band) {
        // Each band adds 8 to red and 4 to green; the top band is (90, 160, 235) and band 11,
        // nearest the grass, is (178, 204, 235).
        const int lift = band * 8;
        platform::SetColour(90 + lift, 160 + lift / 2, 235);
        // One unit taller than a band so neighbouring bands overlap and a fractional band edge
        // leaves no seam.
        platform::DrawRect(0, band * bandHeight, float(state.width), bandHeight + 1);
    }
}

void DrawTrees(const OrchardState& state) {
    // Trees every 160 units up to one step past the right edge, so a crown still covers the edge;
    // at width 1280 that is ten trees, x from 0 to 1440.
    for (int x = 0; x <= state.width + 160; x += 160) DrawCell(float(x), 110, cell::Tree, 3.2f);
}

void DrawGround(const OrchardState& state) {
    ResetDrawState();
    platform::SetColour(40, 110, 40);
    platform::DrawRect(0, GroundY(state), float(state.width), 60);
    // Grass tiles every 128 units to one past the edge: twelve tiles at width 1280, riding 20
    // units above the ground strip's top.
    for (int x = 0; x <= state.width + 128; x += 128) DrawCell(float(x), GroundY(state) - 20, cell::Grass, 2);
}

int CellOf(Kind kind) {
    switch (kind) {
        case Kind::Golden: return cell::Golden;
        case Kind::Stone: return cell::Stone;
        // Apple and any other kind fall here; DrawFrame skips None before asking.
        default: return cell::Apple;
    }
}

void DrawCounters(const OrchardState& state) {
    // One heart per life remaining, 56 units apart starting at x = 50.
    for (int life = 0; life < state.lives; ++life) DrawCell(50.0f + 56 * life, 180, cell::Heart, 0.8f);
    ResetDrawState();
    SelectFont(1, 7);
    SetColourAlpha(255, 250, 220, 0.9f);
    DrawTextAligned(state.width / 2, 190, std::to_string(ScoreTotal), 1, 1);
    SelectFont(1, 4);
    DrawTextAligned(state.width - 40, 170, "Apples " + std::to_string(state.caught), 2, 1);
    // Only shown from a streak of 3.
    if (state.streak >= 3) DrawTextAligned(state.width - 40, 215, "Streak " + std::to_string(state.streak), 2, 1);
}

void DrawGameOver(const OrchardState& state) {
    ResetDrawState();
    SelectFont(2, 8);
    // The dark copy goes first, 6 units down and right, so the bright text lands on top as its
    // shadow.
    for (const auto& [offset, shade] : {std::pair{6, 40.0f}, std::pair{0, 255.0f}}) {
        SetColourAlpha(shade, shade * 0.8f, shade * 0.3f, 1);
        DrawTextAligned(state.width / 2 + offset, state.height / 2 + offset, "Game Over", 1, 1);
    }
}

}  // namespace

void DrawFrame(const OrchardState& state) {
    ClearFrame(1);
    DrawSky(state);
    DrawTrees(state);
    for (const Faller& faller : state.fallers)
        if (faller.kind != Kind::None) DrawCell(faller.x, faller.y, CellOf(faller.kind), 1.1f, faller.spin);
    DrawGround(state);
    DrawCell(state.basketX, BasketY(state), cell::Basket, 2);
    DrawCounters(state);
    // Drawn last, so it sits over everything else in the frame.
    if (state.phase == phase::Over) DrawGameOver(state);
    ResetDrawState();
}

}  // namespace orchard
