#pragma once
// The modal pause menu over a swirling copy of the game's last frame: 1 continue, 99 quit.
#include "platform/types.h"

inline constexpr int kPauseMenuContinue = 1;
inline constexpr int kPauseMenuQuit = 99;

// One run of the menu.
struct PauseMenuState {
    platform::Handle frozen = 0;  // the game's last frame
    float angle = 0;              // turn of the frozen frame, degrees
    float wobble = 0;             // phase of the scale wobble, degrees
    int selection = 0;            // 0 "Continue", 1 "Quit"
    int held = 1;                 // an input is still down since it last acted
    int result = 0;               // kPauseMenuContinue, kPauseMenuQuit, 0 still open
};

int PauseMenu();
// Draws and handles one frame of the menu, ending with FinishFrame.
void PauseMenuFrame(PauseMenuState& menu);
