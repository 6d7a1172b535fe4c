#pragma once
// The frame routine every screen ends its frame with.
#include <cstdint>

#include "display/notifications.h"

extern int frameToggle;
extern int settingsOpen;
extern int overlayOn;
extern int pauseState;  // 0 no game, 1 pause available, 2 pause menu running
extern int pointerX, pointerY;
extern int32_t lastFrameMs;
extern int frameMs;
extern int smoothedFps;
extern long long reclaimedBytes;

// Returns the pause menu's result when it ran in this call (1 or 99), else 0.
int FinishFrame(int showPointer);
// Back to the start values (tests).
void ResetFrameState();

// Parts of the frame routine, each in its own file.
void DrawOverlay();
