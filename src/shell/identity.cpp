/*
 * Keeps the plugged-in identity in one function-local static and derives every displayed name from
 * its two title parts and week number.
 */
#include "shell/identity.h"

#include <utility>

#include "shell/plugged_game.h"

int onlineEnabled = 0;
int mouseGame = 0;
int redefinablePlayers = 4;
int badgeSlots = 16;

namespace {
// A function-local static is built on its first call, so an identity plugged in at any point
// before Main finds it ready.
GameIdentity& PluggedIdentity() {
    static GameIdentity identity;
    return identity;
}
}  // namespace

const GameIdentity& Identity() { return PluggedIdentity(); }

void PlugInIdentity(GameIdentity identity) {
    PluggedIdentity() = std::move(identity);
}

std::string GameTitle() {
    // Appended piece by piece: GCC 12 misreads a chain of + on a temporary as
    // an overlapping copy and warns.
    std::string title = Identity().titleMain;
    title += " ";
    title += Identity().titleTail;
    return title;
}

std::string ProgramName() {
    std::string name;
    for (char c : GameTitle()) {
        if (c != ' ') name += c;
    }
    return name;
}

std::string WindowTitle() {
    std::string title = "#";
    title += std::to_string(Identity().weekNumber);
    title += " : ";
    title += GameTitle();
    return title;
}

// Only ASCII A-Z are lowered and each space becomes "-": "Old Mill" gives "old-mill".
std::string PlayerFolderName() {
    std::string name;
    for (char c : GameTitle()) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        name += c == ' ' ? '-' : c;
    }
    return name;
}

// Pads with zeros and keeps the last three characters: week 7 gives "007/", week 42 gives "042/".
std::string GameFolder() {
    std::string padded = "000" + std::to_string(Identity().weekNumber);
    return padded.substr(padded.size() - 3) + "/";
}
