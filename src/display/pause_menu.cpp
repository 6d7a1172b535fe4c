#include "display/pause_menu.h"
// STUB
int PauseMenu() { return 1; }
