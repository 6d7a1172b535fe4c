#pragma once
// Who the running game is. The framework names no game of its own: the game
// hands its identity over through the plug (shell/plugged_game.h) before Main
// runs, and every name, folder and message the framework shows is made from it.
#include <array>
#include <string>
#include <vector>

struct GameIdentity {
    int weekNumber = 0;     // names the game folder, the online tables and the built key
    std::string titleMain;  // the two title parts, joined by one space in the full title
    std::string titleTail;
    std::string summary;                   // one line for --help, after "<title>, "
    std::array<std::string, 3> pathNames;  // the title screen's three paths
    std::vector<std::string> aboutLines;   // the About tab, top line first
    std::string seriesLogo = "logo.png";   // the logo the title screen shows, in "Common/"
    // Run-wide values, copied into the globals below once the first display is up.
    int mouseGame = 0;
    int redefinablePlayers = 4;
    int badgeSlots = 16;
};

// The identity plugged in last; an empty one (no titles, week 0) before that.
const GameIdentity& Identity();

// The online service: 0 unless a score server is named on the command line.
extern int onlineEnabled;
// Run-wide values of this game, set again after the first display setup: a
// game played with the mouse (the frame routine shows the pointer), how many
// players' controls the settings panel offers, and the badge count.
extern int mouseGame;
extern int redefinablePlayers;
extern int badgeSlots;

// The two title parts joined by one space: the game's name in every message.
std::string GameTitle();
// The full title without its spaces: the program's name in the usage text.
std::string ProgramName();
// "#" + week + " : " + full title: the window caption and a line of the log banner.
std::string WindowTitle();
// The title in lower case, its words joined by "-": the folder an installed
// game keeps the player's files in, under the player's data home.
std::string PlayerFolderName();
// The game folder inside the data folder: the week number with three digits and "/".
std::string GameFolder();
