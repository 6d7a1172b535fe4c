/*
 * Builds the identity the tests run under and plugs it in, also handing the scrambler a title and
 * the identity's week number.
 */
#include "support/stand_in_identity.h"

#include "scores/scramble.h"
#include "shell/plugged_game.h"

namespace testing_support {

GameIdentity StandInIdentity() {
    GameIdentity identity;
    identity.weekNumber = 290;
    identity.titleMain = "One Heron";
    identity.titleTail = "Wren";
    identity.summary = "a small arcade game: dive the heron through three worlds.";
    identity.pathNames = {"Path One", "Path Two", "Path Three"};
    identity.aboutLines = {
        "A stand-in game", "", "-=-=-", "Instructions", "", "Press start.", "-=-=-", "", "", "Credits", "",
        "The framework's tests",
    };
    identity.mouseGame = 0;
    identity.redefinablePlayers = 4;
    identity.badgeSlots = 16;
    return identity;
}

void PlugInTestIdentity(const GameIdentity& identity) {
    PlugInIdentity(identity);
    SetScrambleKeySource(GameTitle(), identity.weekNumber);
}

}  // namespace testing_support
