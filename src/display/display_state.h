#pragma once
// The display as it stands: its size in pixels, the virtual units everything
// is drawn in, and the list of modes the settings panel offers.
#include <array>

extern int displayWidth, displayHeight;  // pixels; 800x600 before the first setup
extern int virtualWidth, virtualHeight;  // units everything is drawn in

// The virtual sizes a display setup can choose: 4:3, 16:9 and 16:10.
struct VirtualSize {
    int width, height;
};
inline constexpr std::array<VirtualSize, 3> kVirtualSizes{{{1280, 960}, {1600, 900}, {1440, 900}}};
extern std::array<int, 2500> modeWidths, modeHeights;  // entries 1..modeCount
extern int modeCount;
extern int displayReady;  // 1 once the first asset loading has finished
// True when the first SetupDisplay of the run could not open the display
// (nothing to draw on); it then stopped before loading assets.
extern bool displayFailed;

// Back to the values before any setup (tests).
void ResetDisplayState();
