#pragma once
// Opening the display: the mode list, the back-end, the crash marker, full
// screen or window, the virtual resolution, then every asset.
#include <vector>

#include "display/display_state.h"
#include "platform/graphics.h"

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
