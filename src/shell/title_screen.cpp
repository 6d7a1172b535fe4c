/*
 * Leaves every About line empty; FillAboutLines and TitleScreen do nothing.
 */
#include "shell/title_screen.h"
// STUB
std::array<std::string, 100> AboutLines;
void FillAboutLines() {}
void TitleScreen() {}
