/*
 * Loads the game's images after the engine test and the instruments: the logo, the menu strip
 * twice (filtered and unfiltered), and the sprite strip.
 */
#include "game/game_images.h"

#include "audio/music.h"
#include "display/engine_test.h"
#include "platform/graphics.h"
#include "program/title_screen.h"

// This stays 0 until the strip loads; replay playback loads it on demand.
platform::Handle gameSprites = 0;

void LoadGameImages() {
    EngineTest(60, 2);
    LoadInstruments();
    const int smooth = platform::kImageMasked | platform::kImageFiltered;
    gameLogo = platform::LoadImage("logo.png", smooth);
    menuSmooth = platform::LoadImageStrip("menu.png", 64, 64, 0, 4, smooth);
    menuCrisp = platform::LoadImageStrip("menu.png", 64, 64, 0, 4, platform::kImageMasked);
    LoadGameSprites();
}

void LoadGameSprites() {
    gameSprites = platform::LoadImageStrip("gfx.png", 64, 64, 0, 64, platform::kImageMasked);
}
