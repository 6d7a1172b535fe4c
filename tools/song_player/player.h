#pragma once
// The song player's two commands and the preparation they share.
#include <cstdint>
#include <string>

#include "options.h"

namespace song_player {

// Reads the song file, points the music folder at the folder that holds it
// and checks that every instrument the song can play is there and readable.
// False with a message for the user when something is missing.
bool PrepareSong(const Options& options, std::string& error);

// Loads the instruments and starts the song, seeding the drum-kit draw from
// the song's seed as well, so that a seed always gives the same music.
void StartPreparedSong(const Options& options, int32_t seed);

// One line describing the bar that has just started (for the terminal).
std::string DescribeBar(int section);

int Play(const Options& options, int32_t seed);    // until Ctrl+C
int Render(const Options& options, int32_t seed);  // the exit code

}  // namespace song_player
