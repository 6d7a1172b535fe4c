#include "shell/identity.h"

int onlineEnabled = 0;
int mouseGame = 0;
int redefinablePlayers = 4;
int badgeSlots = 16;

std::string WindowTitle() {
    // Appended piece by piece: GCC 12 misreads a chain of + on a temporary as
    // an overlapping copy and warns.
    std::string title = "#";
    title += std::to_string(WeekNumber);
    title += " : ";
    title += TitleMain;
    title += " ";
    title += TitleTail;
    return title;
}

std::string GameFolder() {
    std::string padded = "000" + std::to_string(WeekNumber);
    return padded.substr(padded.size() - 3) + "/";
}
