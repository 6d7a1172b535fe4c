#pragma once
// The song player's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace song_player {

enum class Command { Help, Version, Play, Render };

struct Options {
    Command command = Command::Help;
    std::string song;    // path of the song file
    std::string output;  // render: the WAV file
    double seconds = 0;  // render: length
    std::optional<int32_t> seed;
    int beatMs = 250;
};

// Reads the arguments after the program name. On a mistake returns false
// with a message for the user.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

extern const char* const kUsage;
extern const char* const kVersion;  // the line --version prints

}  // namespace song_player
