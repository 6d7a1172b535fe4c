#pragma once
// The program's home: the drifting picture, the tab panel, the start prompt and the paths.
#include <array>
#include <string>

// The About tab's lines, counted from 1 (slot 0 unused).
extern std::array<std::string, 100> AboutLines;
void FillAboutLines();

// Runs until the player leaves with Escape.
void TitleScreen();
