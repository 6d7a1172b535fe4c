#pragma once
// The program's entry: start-up, the title screen, the closing screen.

// Start-up up to the title screen: tables, key, folders, log, setup file,
// display, palette and the minimum loading time. Returns false when no
// display could be opened (the message is already on standard error and in the log).
bool StartUp();
// StartUp, then the title screen and the closing screen. Never returns normally.
int Main();

// Run-wide values set after the display is set up.
extern int mouseGame;
extern int redefinablePlayers;
extern int badgeSlots;
