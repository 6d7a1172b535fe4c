#include "shell/title_screen.h"

std::array<std::string, 100> AboutLines;

void FillAboutLines() {
    AboutLines = {};
    const std::string separator = "-=-=--=-=-=-=-=-=-=-=-";
    // The font credits name the faces we actually ship under the framework's
    // file names (SVBasicManual, November, Blue Highway, Acknowledge TT); the
    // lines are kept short enough for the panel on an 800-pixel display.
    const char* const lines[] = {
        "A Game by Velmar",
        "Tinkerden & Velmar's site",
        "",
        separator.c_str(),
        "Instructions",
        "",
        "Let the Heron Dive.",
        separator.c_str(),
        "",
        "Credits",
        "",
        "Game",
        "C++ and SDL2",
        "using Velmar's Framework",
        "",
        "Graphics",
        "Font : DejaVu Bold by DejaVu",
        "Font : DejaVu Sans by DejaVu",
        "Font : Roboto Cond. - Google",
        "Font : DotGothic16 - Fontworks",
        "All other graphics by Velmar",
        "",
        "Music/SFX by Velmar",
        "",
        "Additional Sound Effects",
        "created using",
        "our own sound generator",
        "in the game's source: tools/",
    };
    int n = 1;
    for (const char* line : lines) AboutLines[n++] = line;
}
