#pragma once
// The settings panel's volume slider.
#include <string>

// A 100-unit track with a knob at value and "label : value" below it. While the
// left button is held over it the value follows the pointer (1 to 99).
// Returns the value, changed or not.
int VolumeSlider(int value, int x, int y, const std::string& label);
