// Orchard Catch: a second game on the framework, plugged in as any game is.
#include "orchard_game.h"
#include "program/program_entry.h"

int main(int argc, char** argv) {
    PlugInIdentity(OrchardIdentity());
    PlugInGame(OrchardGame());
    return Main(argc, argv);
}
