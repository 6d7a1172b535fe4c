#pragma once
// The program's options. Without any, the game runs as it always does.
//   --score-server HOST[:PORT]   use the online scores of that server (port 80 when none is given)
//   --replay FILE [--gif OUT]    watch a recorded game (or draw it into a GIF), then exit;
//       with --gif: [--from SECONDS] [--length SECONDS] [--scale N] pick a clip and its size
//   --check-replay FILE          step a recorded game with nothing shown and print its outcome
//   --replay-online PATH RANK    fetch the replay of a record the score server lists, watch it, then exit
//   -h, --help                   the usage on standard output
//   --version                    the name and version, and the licence, on standard output
#include <string>

// What the command line asks for: the game itself, or one of the answers that
// are printed before anything is opened.
enum class CommandLineRequest { Play, Help, Version, WatchReplay, CheckReplay, WatchOnlineReplay };

// The replay of --replay or --check-replay, and the GIF --gif asks for ("" when not given).
extern std::string replayFileOption, gifFileOption;
// --from and --length in milliseconds of play (0 when not given) and --scale
// (0 when not given: the GIF keeps its usual 320x240).
extern int gifFromMs, gifLengthMs, gifScale;
constexpr int kMostGifScale = 8;
// The path (from 0) and the table rank (from 1) of --replay-online.
extern int onlineReplayPath, onlineReplayRank;

// The score server --score-server names.
extern std::string scoreServerHost;
extern int scoreServerPort;

// Reads the options into onlineEnabled and the score server's host and port.
// False, with a message for the player in error, when an option is not
// understood. --help and --version answer at once: the options after them are
// not read, as with most programs.
bool ReadCommandLine(int argc, const char* const* argv, std::string& error, CommandLineRequest& request);
// The same for callers that only ever play.
bool ReadCommandLine(int argc, const char* const* argv, std::string& error);

// The text --help prints, and the lines --version prints: the name and
// version, then the licence line.
std::string UsageText();
std::string VersionLine();
std::string LicenceLine();
// The version alone ("1.0.0").
std::string ProgramVersion();
