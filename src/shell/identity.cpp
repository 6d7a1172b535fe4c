#include "shell/identity.h"

int onlineEnabled = 0;

std::string WindowTitle() {
    return "#" + std::to_string(WeekNumber) + " : " + TitleMain + " " + TitleTail;
}

std::string GameFolder() {
    std::string padded = "000" + std::to_string(WeekNumber);
    return padded.substr(padded.size() - 3) + "/";
}
