#include "display/display_setup.h"
// STUB
int displayWidth = 800, displayHeight = 600;
int virtualWidth = 1280, virtualHeight = 960;
std::array<int, 2500> modeWidths{}, modeHeights{};
int modeCount = 0;
int displayReady = 0;
void BuildModeList() {}
void ChooseVirtualResolution() {}
void SetupDisplay() {}
void ResetDisplayState() {}
