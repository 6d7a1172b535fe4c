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

// What --replay FILE --gif OUT asks for.
struct GifRequest {
    std::string replay, gif;
    int fromMs = 0;    // --from: where the clip starts in the game's own time
    int lengthMs = 0;  // --length: how long it lasts; 0 to the game's end
    int scale = 0;     // --scale N: 1/N of the game's virtual size; 0 for 320x240
};
// The GIF of a recording; baseFolder stands for the program's folder when
// given (benchmarks run from elsewhere).
int RenderReplayCommand(const GifRequest& request, const std::string& baseFolder = {});

// --score-server HOST --replay-online PATH RANK: fetches the replay of the
// record listed at rank (from 1) of the path's (from 0) table on the score
// server and watches it as --replay does. 1, with a message, when the server
// cannot be reached, has no replay there or sends a damaged one.
int WatchOnlineReplayCommand(int path, int rank);
