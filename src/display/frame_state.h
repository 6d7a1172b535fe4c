#pragma once
// What the frame routine keeps from frame to frame; the drawing helpers and
// the screens read it.
#include <cstdint>

extern int frameToggle;
extern int settingsOpen;
extern int overlayOn;
extern int pauseState;  // 0 no game, 1 pause available, 2 pause menu running
extern int pointerX, pointerY;
extern int32_t lastFrameMs;
extern int frameMs;
extern int smoothedFps;
extern long long reclaimedBytes;
