#pragma once
// The command line's replay answers. Both read the file before anything else
// and refuse a damaged or foreign one with a message naming it (exit code 1).
#include <string>

// --check-replay FILE: steps the recorded game with no window and no sound and
// prints its path, its frames and its final score. 0, or 1 when the file is
// damaged or the game does not reach the score it recorded.
int CheckReplayCommand(const std::string& file);

// --replay FILE: start-up as usual, the recorded game in the window, then the
// program ends (no record, no name entry, no closing screen). With --gif OUT:
// no window and no sound; the game's own pictures of the whole recording, drawn
// as fast as they come, go to the animated GIF OUT instead.
int WatchReplayCommand(const std::string& file, const std::string& gif);

// --score-server HOST --replay-online PATH RANK: fetches the replay of the
// record listed at rank (from 1) of the path's (from 0) table on the score
// server and watches it as --replay does. 1, with a message, when the server
// cannot be reached, has no replay there or sends a damaged one.
int WatchOnlineReplayCommand(int path, int rank);
