#pragma once
// The benchmarks' game screen: an 800x600 display drawn at 1280x960 units with
// the game's sprites, icons and font loaded, and a busy frame of path 0.
#include <cmath>
#include <string>

#include "display/assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "game/game_images.h"
#include "game/game_state.h"
#include "game/palette.h"
#include "game/play_game.h"
#include "platform/graphics.h"
#include "platform/system.h"

namespace bench_screen {

// The back-end the display was last opened with (the program's numbers).
inline int openBackend = -1;

inline bool OpenScreen(int backend) {
    if (!platform::InitPlatform()) return false;
    if (platform::DisplayIsOpen() && openBackend == backend) return true;
    platform::SelectBackend(backend);
    openBackend = backend;
    if (!platform::OpenDisplay(800, 600, 0, 60)) return false;
    platform::SetVirtualResolution(1280, 960);
    platform::SetAutoMidHandle(true);
    virtualWidth = 1280;
    virtualHeight = 960;
    spriteBudget.fill(50000);
    InitPalette();
    FadePalette(1024);
    FillPhraseTable();
    const std::string files = platform::ExecutableDir() + "/../Files/";
    gameSprites = platform::LoadImageStrip(files + "290/gfx.png", 64, 64, 0, 64, platform::kImageMasked);
    iconsCrisp = platform::LoadImageStrip(files + "Common/icons.png", 16, 16, 0, 64, platform::kImageMasked);
    iconsSmooth = platform::LoadImageStrip(files + "Common/icons.png", 16, 16, 0, 64,
                                           platform::kImageMasked | platform::kImageFiltered);
    namedFonts[2] = platform::LoadFont(files + "Common/SVBasicManual.ttf", 22, 4);
    return gameSprites != 0 && iconsCrisp != 0 && namedFonts[2] != 0;
}

// Path 0's world seen from depth; the notes and bouncers ring the bird and particles fill every slot.
inline GameState BusyFrame(float depth) {
    GameState state;
    SetUpGame(state, 0);
    state.phase = gamephase::Diving;
    state.scroll = state.cameraTarget = depth;
    state.bird.x = 640;
    state.bird.y = depth + 320;
    state.bird.vy = 6;
    for (int i = 0; i <= kLastTarget; ++i) {
        const double turn = 2 * M_PI * i / (kLastTarget + 1);
        state.objects[i].x = float(state.bird.x + 150 * std::cos(turn));
        state.objects[i].y = float(state.bird.y + 150 * std::sin(turn));
    }
    for (int p = 0; p < kParticleCount; ++p) {
        Particle& particle = state.particles[p];
        particle.kind = p % 2 == 0 ? kind::Note : kind::Bouncer;
        particle.x = float(p * 5 % 1280);
        particle.y = depth + float(p * 37 % 960);
        particle.life = 500;
    }
    return state;
}

}  // namespace bench_screen
