/*
 * Holds the display size, virtual size, mode list and setup flags that the display code shares;
 * ResetDisplayState restores each starting value.
 */
#include "display/display_state.h"

int displayWidth = 800, displayHeight = 600;
int virtualWidth = 1280, virtualHeight = 960;
std::array<int, 2500> modeWidths{}, modeHeights{};
int modeCount = 0;
int displayReady = 0;
bool displayFailed = false;

void ResetDisplayState() {
    displayWidth = 800;
    displayHeight = 600;
    virtualWidth = 1280;
    virtualHeight = 960;
    modeWidths.fill(0);
    modeHeights.fill(0);
    modeCount = 0;
    displayReady = 0;
    displayFailed = false;
}
