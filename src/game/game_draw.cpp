/*
 * Draws the game screen as layers, each placed from the shared scroll with its own follow rate:
 * tiles 0.4, glow 0.6, far scenery 0.8, targets and bird 1.0, walls 1.1, near scenery 1.2. Every
 * sprite goes through DrawSprite into budget slot 1. Most layers reset the draw state when done,
 * so the next starts unscaled and unrotated. The banners are driven by a slide value from the game
 * state: DrawBanner pushes its band, bars and text apart by that amount and fades them.
 */
#include "game/game_draw.h"

#include <algorithm>
#include <cmath>

#include "display/assets.h"
#include "display/display_state.h"
#include "display/draw_helpers.h"
#include "display/score_popups.h"
#include "game/game_images.h"
#include "game/palette.h"
#include "platform/graphics.h"

namespace {

constexpr int kMainSlot = 1;

namespace frame {
// Frame numbers in gameSprites; world objects instead use frame kind-1.
enum : int { Bird = 1, WallLeft = 3, WallRight = 4, Tile = 5, HighWallLeft = 6, HighWallRight = 7, Floor = 16,
             Glow = 17 };
}

void DrawSprite(int x, int y, int frameNumber) {
    DrawImageBudgeted(gameSprites, x, y, frameNumber, kMainSlot);
}

void White() { SetColourAlpha(255, 255, 255); }

// One layer of world objects; depth is how fast the layer follows the camera, half the
// offset from an object's position to its sprite's corner, margin the culling window.
void DrawObjectLayer(const GameState& state, int first, int last, float depth, int half, int margin) {
    const float height = float(virtualHeight);
    for (int i = first; i <= last; ++i) {
        const WorldObject& object = state.objects[i];
        // Example: object.y 1000, depth 0.8, scroll 500 gives screenY 600.
        const float screenY = object.y - depth * state.scroll;
        // Objects up to margin beyond either screen edge are still drawn, so large sprites do not
        // pop in at the edge.
        if (object.kind == kind::None || screenY <= -margin || screenY >= height + margin) continue;
        DrawSprite(int(object.x - half), int(screenY - half), object.kind - 1);
    }
}

}  // namespace

void DrawBackgroundTiles(const GameState& state) {
    const int width = virtualWidth;
    SetScaleXY(8);
    for (int row = -8; row <= 100; ++row) {
        // Example: row 2 with scroll 1000 gives 1024-400 = 624.
        const float ty = 512.0f * row - 0.4f * state.scroll;
        // Culled against the width, not the height: a generous window that costs a few rows.
        if (ty <= -512 || ty >= width + 512) continue;
        // Rows darken going down: row -8 gives 264, clamped to 255; row 0 gives 200; row 25 and
        // below give 0.
        const int shade = std::clamp(200 - 8 * row, 0, 255);
        SetColourAlpha(float(shade), float(shade), float(shade));
        for (int column = 0; column <= 4; ++column) DrawSprite(512 * column, int(ty), frame::Tile);
    }
}

void DrawFloor(const GameState& state) {
    const float floorY = float(16 * virtualHeight) - state.scroll;
    White();
    SetScaleXY(8);
    for (int column = 0; column <= 3; ++column) {
        DrawSprite(512 * column, int(floorY), frame::Floor);
        // A second row 512 below covers the area under the floor.
        DrawSprite(512 * column, int(floorY + 512), frame::Floor);
    }
}

void DrawFarGlow(const GameState& state) {
    SetScaleXY(24, 16);
    platform::SetAlpha(0.5f);
    // Drawn at half alpha; its alpha is not restored here, so the caller's next layer must set its
    // own.
    DrawSprite(virtualWidth / 2 - 768, int(8.5f * virtualHeight - 0.6f * state.scroll + 512), frame::Glow);
}

void DrawFarScenery(const GameState& state) {
    ResetDrawState();
    SetScaleXY(3);
    platform::SetAlpha(0.14f);
    SetBlendKind(kBlendKindLight);
    DrawObjectLayer(state, kFirstFarScenery, kLastFarScenery, 0.8f, 32, 64);
    platform::SetAlpha(1);
    SetBlendKind(kBlendKindAlpha);
    ResetDrawState();
}

void DrawWalls(const GameState& state) {
    const int width = virtualWidth;
    White();
    SetScaleXY(3);
    for (int row = -24; row <= 100; ++row) {
        // Rows 192 apart, moving at 1.1 times the scroll; rows below 0 use the high-wall frames.
        const float ty = 192.0f * row + 232 - 1.1f * state.scroll;
        if (ty <= -192 || ty >= width + 192) continue;
        const bool belowTop = row >= 0;
        DrawSprite(0, int(ty), belowTop ? frame::WallLeft : frame::HighWallLeft);
        DrawSprite(width - 192, int(ty), belowTop ? frame::WallRight : frame::HighWallRight);
    }
    ResetDrawState();
}

void DrawNotesAndBouncers(const GameState& state) {
    White();
    SetScaleXY(2);
    platform::SetAlpha(1);
    DrawObjectLayer(state, 0, kLastTarget, 1.0f, 32, 64);
    // Reset like every other layer, so the power bar and the banners after it are not drawn twice their size.
    ResetDrawState();
}

void DrawPowerBar(const GameState& state) {
    const float left = float(virtualWidth / 2), top = 0.3f * virtualHeight;
    SetColourAlpha(0, 0, 0);
    platform::DrawRect(left - 364, top - 36, 728, 72);
    SetColourAlpha(100, 255, 100);
    // The black back is 728 wide and leaves 720 inside its 4-unit border; the fill is 30 per power
    // point, and power peaks at 24, giving 720.
    platform::DrawRect(left - 360, top - 32, 30.0f * state.power, 64);
}

void DrawResultBanners(const GameState& state) {
    const float x = float(virtualWidth / 2), height = float(virtualHeight);
    const int t = state.overTimer;
    SelectFont(1, 5);
    // Each banner's slide runs toward 0 at its own time: Game Over from 32 at t=0 to rest at t=32.
    // The score comes from the other side (t-52), reaching rest at t=52. Since fade is
    // 1-|slide|/16, Game Over first shows at t=17.
    DrawBanner(x, 0.4f * height, "Game Over", float(std::max(32 - t, 0)), 2, 24, 15, 0, 0.75f);
    SelectFont(1, 7);
    DrawBanner(x, 0.55f * height, std::to_string(ScoreTotal), float(std::min(t - 52, 0)), 3, 16, 8, 0, 0.75f);
    SelectFont(1, 3);
    DrawBanner(x, 0.7f * height, "Your Love Note...", float(std::max(100 - t, 0)), 2, 22, 14, 0, 0.75f);
    SelectFont(1, 6);
    DrawBanner(x, 0.8f * height, LoveNote(state.notes), float(std::min(t - 100, 0)), 3, 14, 6, 0, 0.75f);
}

void DrawInstructionBanners(const GameState& state) {
    const float x = float(virtualWidth / 2), height = float(virtualHeight);
    SelectFont(1, 4);
    DrawBanner(x, 0.5f * height, "Press Up To Dive", float(state.slide), 2, 22, 14, 0, 0.75f);
    DrawBanner(x, 0.7f * height, "Left and Right to Guide", float(state.slide), 2, 14, 6, 0, 0.75f);
}

void DrawParticle(const Particle& particle, float scroll) {
    // Alpha is the particle's life over 750.
    platform::SetAlpha(particle.life / 750);
    SetScaleXY(0.5f);
    DrawSprite(int(particle.x), int(particle.y - scroll), particle.kind - 1);
}

void DrawBird(const GameState& state) {
    const Bird& bird = state.bird;
    White();
    SetRotationDeg(float(bird.angle));
    SetScaleXY(1);
    // Offset 32 at scale 1, unlike the 48 offset at scale 1.5 that the pixel test uses.
    DrawSprite(int(bird.x - 32), int(bird.y - 32 - state.scroll), frame::Bird);
    ResetDrawState();
}

void DrawNearScenery(const GameState& state) {
    SetScaleXY(4);
    SetBlendKind(kBlendKindLight);
    platform::SetAlpha(0.14f);
    // From kFirstNearScenery to the last object, offset 64 and a wide 256 margin for the larger
    // sprites.
    DrawObjectLayer(state, kFirstNearScenery, kObjectCount - 1, 1.2f, 64, 256);
    SetBlendKind(kBlendKindAlpha);
    ResetDrawState();
}

void DrawScore() {
    SelectFont(1, 7);
    SetColourAlpha(100, 255, 100, 0.6f);
    DrawTextAligned(virtualWidth / 2, 32, std::to_string(ScoreTotal), 1, 1);
}

void DrawFinalGameOver() {
    const int cx = virtualWidth / 2, cy = virtualHeight / 2;
    platform::SetFont(namedFonts[5]);
    // A white outline, a dark edge inside it, yellow lettering on top.
    const auto drawRing = [&](int reach, float shade) {
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy) {
                ResetDrawState();
                SetColourAlpha(shade, shade, shade);
                DrawTextAligned(cx + dx, cy + dy, "Game Over", 1, 1);
            }
    };
    drawRing(3, 255);
    drawRing(2, 8);
    ResetDrawState();
    SetColourAlpha(255, 255, 0);
    DrawTextAligned(cx, cy, "Game Over", 1, 1);
    platform::Present(true);
}

void DrawBanner(float x, float y, const std::string& text, float slide, int size, int band, int bars,
                int textColour, float alpha) {
    const float width = float(virtualWidth);
    // The band moves right by 94*slide while the bars move left; the text moves left by 64*slide.
    int bx = int(x + 94 * slide);
    const int by = int(y);
    // Example: slide 8 gives half alpha, and a slide of 16 or more gives zero or less.
    const float fade = 1 - std::fabs(slide) / 16;
    UsePaletteColour(band, 1);
    platform::SetAlpha(fade * alpha);
    platform::DrawRect(float(bx) - width, float(by - 16 * size), 2 * width, float(32 * size));
    bx = int(x - 94 * slide);
    UsePaletteColour(bars, 1);
    platform::SetAlpha(fade * alpha);
    // The two bars also spread apart vertically by 4*slide each.
    platform::DrawRect(float(bx) - width, float(by - 19 * size) - 4 * slide, 2 * width, 6);
    platform::DrawRect(float(bx) - width, float(by + 13 * size) + 4 * slide, 2 * width, 6);
    UsePaletteColour(textColour, 1);
    platform::SetAlpha(alpha);
    DrawTextAligned(int(x - 64 * slide), by, text, 1, 1);
}
