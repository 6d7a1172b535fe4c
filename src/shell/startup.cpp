/*
 * Sets the run-wide values; StartUp returns false, Main returns 1.
 */
#include "shell/startup.h"
// STUB
int mouseGame = 0;
int redefinablePlayers = 4;
int badgeSlots = 16;
bool StartUp() { return false; }
int Main() { return 1; }
