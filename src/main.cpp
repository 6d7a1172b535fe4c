#include "game/heron_wren.h"
#include "shell/plugged_game.h"
#include "shell/program_entry.h"

int main(int argc, char** argv) {
    PlugInIdentity(HeronWrenIdentity());
    PlugInGame(HeronWrenGame());
    return Main(argc, argv);
}
