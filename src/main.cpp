/*
 * Plugs in the game's identity and game, then runs the shared program entry.
 */
#include "game/heron_wren.h"
#include "program/program_entry.h"
#include "shell/plugged_game.h"

int main(int argc, char** argv) {
    PlugInIdentity(HeronWrenIdentity());
    PlugInGame(HeronWrenGame());
    return Main(argc, argv);
}
