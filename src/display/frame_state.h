#pragma once
// What the frame routine keeps from frame to frame; the drawing helpers and
// the screens read it.
#include <cstdint>

extern int frameToggle;
extern int settingsOpen;
extern int overlayOn;
extern int pauseState;
inline constexpr int kPauseNone = 0;       // no game running
inline constexpr int kPauseAvailable = 1;  // a game runs: Escape opens the pause menu
inline constexpr int kPauseRunning = 2;    // the pause menu is open
extern int pointerX, pointerY;
extern int32_t lastFrameMs;
extern int frameMs;
extern int smoothedFps;
extern long long reclaimedBytes;
