// Who this game is: the names, folder, texts and run-wide values the framework
// shows and uses for it. scripts/check-seam reads the names from here to make
// sure no framework file spells them itself.
#include "game/heron_wren.h"

namespace {

std::vector<std::string> AboutTabLines() {
    const std::string separator = "-=-=--=-=-=-=-=-=-=-=-";
    // The font credits name the faces we actually ship under the framework's
    // file names (SVBasicManual, November, Blue Highway, Acknowledge TT); the
    // lines are kept short enough for the panel on an 800-pixel display.
    return {
        "A Game by Velmar",
        "Tinkerden & Velmar's site",
        "",
        separator,
        "Instructions",
        "",
        "Let the Heron Dive.",
        separator,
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
}

}  // namespace

GameIdentity HeronWrenIdentity() {
    GameIdentity identity;
    identity.weekNumber = 290;
    identity.titleMain = "One Heron";
    identity.titleTail = "Wren";
    identity.summary = "a small arcade game: dive the heron through three worlds.";
    identity.pathNames = {"Path One", "Path Two", "Path Three"};
    identity.aboutLines = AboutTabLines();
    // Played with the controls, not the mouse: the pointer hides during play
    // and the title screen asks for the start button.
    identity.mouseGame = 0;
    identity.redefinablePlayers = 4;
    identity.badgeSlots = 16;
    return identity;
}
