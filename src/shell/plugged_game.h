#pragma once
// The game the framework runs. The framework never includes a game's own
// headers: main.cpp plugs this week's game in here (tests plug in a stand-in),
// and the framework calls it at these four points only.
#include <functional>

#include "shell/identity.h"

struct PluggedGame {
    std::function<void()> startUp;      // its own tables and colours, once the first display is up
    std::function<void()> loadAssets;   // its images, at every display setup
    std::function<void()> play;         // one game on the path the title screen chose
    std::function<float()> viewScroll;  // world y at the top of the screen; score popups follow it
};

// Who the game is: its names, folder, texts and run-wide values. Plugged in
// before Main, because the command line and the log banner already name it.
void PlugInIdentity(GameIdentity identity);
void PlugInGame(PluggedGame game);
// Each does nothing (or gives 0) while no game, or no such step, is plugged in.
void StartUpPluggedGame();
void LoadPluggedGameAssets();
void PlayPluggedGame();
float PluggedGameScroll();
