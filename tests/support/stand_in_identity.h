#pragma once
// The identity the framework's tests run under. It keeps the shipped game's
// week number (the tests copy the generated data folder, whose game folder is
// named after it) and its title (the command-line texts and the built key's
// known answers are written for it) and its path names (the title screen's
// tests look for them), with About lines of its own.
#include "shell/identity.h"

namespace testing_support {

GameIdentity StandInIdentity();
// Plugs identity in and gives the scrambler its title and week, as start-up does.
void PlugInTestIdentity(const GameIdentity& identity = StandInIdentity());

}  // namespace testing_support
