#pragma once
// The program's home: the drifting picture, the tab panel, the start prompt and the paths.
#include <array>
#include <string>

#include "platform/types.h"

// The About tab's lines, counted from 1 (slot 0 unused).
extern std::array<std::string, 100> AboutLines;
void FillAboutLines();

// What the title screen remembers from one frame to the next.
struct TitleState {
    int tab = 0;                 // 0 Hiscore, 1 Online, 2 About
    int slideIn = 0;             // 0..32: the panel, prompt, logo and paths slide in
    bool tabLatch = false;       // a tab key or mouse button is held since the last tab or path click
    bool startLatch = false;     // a start or path control is held since it last acted
    bool startHeld = false;      // a start control was held in the previous frame
    bool backFromGame = false;   // Escape not yet released since the last game ended
    bool quitRequested = false;  // the loop ends after this frame
};
extern TitleState titleState;
void ResetTitleState();

// The game's title art, which the game loads with its own images at every
// display setup: its logo, and the menu picture in a crisp and a smooth copy.
extern platform::Handle gameLogo, menuSmooth, menuCrisp;

// Runs until the player leaves with Escape.
void TitleScreen();
// Draws and handles one frame of the title screen, ending with FinishFrame.
void TitleFrame();
