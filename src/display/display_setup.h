#pragma once
// Opening the display: the mode list, the back-end, the crash marker, full
// screen or window, the virtual resolution, then every asset.
#include <array>

extern int displayWidth, displayHeight;  // pixels; 800x600 before the first setup
extern int virtualWidth, virtualHeight;  // units everything is drawn in
extern std::array<int, 2500> modeWidths, modeHeights;  // entries 1..modeCount
extern int modeCount;
extern int displayReady;  // 1 once the first asset loading has finished

// Fills the mode list from the display modes and picks the configured size.
void BuildModeList();
// 1280x960, or 1600x900 for 16:9, or 1440x900 for 16:10 (sets widescreen).
void ChooseVirtualResolution();
void SetupDisplay();
// Back to the values before any setup (tests).
void ResetDisplayState();
