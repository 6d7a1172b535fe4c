#include "game/heron_wren.h"
#include "shell/plugged_game.h"
#include "shell/startup.h"

int main() {
    PlugInGame(HeronWrenGame());
    return Main();
}
