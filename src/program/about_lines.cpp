#include "program/title_screen.h"
#include "shell/identity.h"

std::array<std::string, 100> AboutLines;

void FillAboutLines() {
    AboutLines = {};
    // The game's lines from slot 1; a game with more than the table holds loses the rest.
    size_t n = 1;
    for (const std::string& line : Identity().aboutLines) {
        if (n >= AboutLines.size()) break;
        AboutLines[n++] = line;
    }
}
