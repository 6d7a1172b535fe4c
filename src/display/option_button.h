#pragma once
// The settings panel's option button: an icon and a label that cycle one setting.
#include <array>
#include <string>

// Cycles Settings[element] through up to six values on a left click; empty
// labels count as absent, and a label "A|B" is shown on two lines. The icon is
// frame iconBase + value of the crisp strip, glowing while the pointer is over
// the button. A first label "AUDIO" stands for the audio drivers, at most six.
// Returns 1 while the pointer is over the button, else 0.
int OptionButton(int element, int x, int y, int iconBase, std::array<std::string, 6> labels);
