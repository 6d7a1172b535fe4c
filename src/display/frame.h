#pragma once
// The frame routine every screen ends its frame with.
#include "display/frame_state.h"
#include "display/notifications.h"

// Returns the pause menu's result when it ran in this call (kPauseMenuContinue
// or kPauseMenuQuit, from pause_menu.h), else 0.
int FinishFrame(int showPointer);
// Back to the start values (tests).
void ResetFrameState();

// What a close request (the window's close button, Alt+F4) runs: the
// program's closing screen, which ends the process. The program plugs it in
// before its first frame; until then a request waits.
void PlugInClosingScreen(void (*screen)());

// Parts of the frame routine, each in its own file.
void DrawOverlay();
