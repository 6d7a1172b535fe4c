#pragma once
// Who this game is: its week number, its two title parts and the names made from them.
#include <string>

inline constexpr int WeekNumber = 290;
inline constexpr const char* TitleMain = "One Heron";
inline constexpr const char* TitleTail = "Wren";
// The online service: 0 unless a score server is named on the command line.
extern int onlineEnabled;
// Run-wide values of this game, set again after the first display setup: a
// game played with the mouse (the frame routine shows the pointer), how many
// players' controls the settings panel offers, and the badge count.
extern int mouseGame;
extern int redefinablePlayers;
extern int badgeSlots;

// "#290 : One Heron Wren": the window caption and a line of the log banner.
std::string WindowTitle();
// The game folder inside the data folder: the week number with three digits and "/".
std::string GameFolder();
