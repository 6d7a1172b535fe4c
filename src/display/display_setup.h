#pragma once
// Opening the display: the mode list, the back-end, the crash marker, full
// screen or window, the virtual resolution, then every asset.
#include <array>
#include <vector>

#include "platform/graphics.h"

extern int displayWidth, displayHeight;  // pixels; 800x600 before the first setup
extern int virtualWidth, virtualHeight;  // units everything is drawn in
extern std::array<int, 2500> modeWidths, modeHeights;  // entries 1..modeCount
extern int modeCount;
extern int displayReady;  // 1 once the first asset loading has finished
// True when the first SetupDisplay of the run could not open the display
// (nothing to draw on); it then stopped before loading assets.
extern bool displayFailed;

// Fills the mode list from the display modes and picks the configured size;
// Width and Height are set to the size the display will have.
void BuildModeList();
// The same from a given list of modes, in the layer's order.
void BuildModeListFrom(const std::vector<platform::DisplayMode>& modes);
// 1280x960, or 1600x900 for 16:9, or 1440x900 for 16:10 (sets widescreen),
// logged and handed to the drawing layer.
void ChooseVirtualResolution();
void SetupDisplay();
// Says on standard error and in the log that no display could be opened.
void ReportNoDisplay();
// Back to the values before any setup (tests).
void ResetDisplayState();
