#pragma once
// Start-up: everything the program does before the title screen.
#include <cstdint>
#include <string>

// Start-up up to the title screen: tables, key, folders, log, setup file,
// display, palette and the minimum loading time. The program works in
// baseFolder (empty: the folder of its executable), where "Files/" lies, or,
// installed, in the player's folder (shell/data_folder.h). Returns false when
// no display could be opened or the player's folder cannot be made (the
// message is already on standard error, and in the log when there is one).
bool StartUp(const std::string& baseFolder = {});
// Into the game folder of the data folder (where the game's pictures are
// found) and nothing else: no log, no settings, no display. False, with the
// reason on standard error, when there is no folder to work in.
bool EnterGameFolderQuietly(const std::string& baseFolder = {});
// Waits, without drawing, until 2.5 s have passed since t0 (a ClockMs
// reading): display setup and loading take at least that long together.
void WaitForMinimumLoadingTime(int32_t t0);
