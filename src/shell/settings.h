#pragma once
// The player's choices of display and audio, kept in "Setup.ini" with the controls.
#include <array>
#include <string>
#include <vector>

// Slots of Settings, named after their configuration keys.
namespace setting {
enum Slot : int {
    Fullscreen = 1,
    widescreen = 2,
    GFXEngine = 3,  // 0 OpenGL, 1 DirectX 9, 2 DirectX 7
    modeIndex = 4,
    Width = 5,
    Height = 6,
    ESS = 7,  // slow-system mode
    Master = 11,
    Sound = 12,
    Music = 13,
    AudioDriver = 14,
};
}

extern std::array<int, 100> Settings;
// The audio layer's driver names, read once before the file.
extern std::vector<std::string> driverList;

void SetDefaultSettings();  // every slot 0, then the defaults
void ResetSettings();       // the defaults and an empty driver list (tests)
// The driver used when the file names none: the last "DIRECT..." one, else the
// first "OPENAL..." or "FREE..." one, else the first of the list (position 0).
int DefaultDriverChoice(const std::vector<std::string>& names);
