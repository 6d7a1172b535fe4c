#pragma once
// The program's options. Without any, the game runs as it always does.
//   --score-server HOST[:PORT]   use the online scores of that server (port 80 when none is given)
#include <string>

// Reads the options into onlineEnabled and the score server's host and port.
// False, with a message for the player in error, when an option is not understood.
bool ReadCommandLine(int argc, const char* const* argv, std::string& error);
