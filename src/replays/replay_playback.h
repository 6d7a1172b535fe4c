#pragma once
// A recording played back through the game's own rules: watched in the window
// with the game's pictures and sounds, paced like play, or checked with
// nothing drawn and nothing heard, as fast as the rules step.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replays/replay.h"

// Watch: in the window, paced, with the frame routine's keys and the pause
// menu. Render: drawn and presented at once, frame after frame (into a GIF,
// faster than real time). Check: nothing drawn, nothing heard.
enum class ReplayMode { Watch, Render, Check };

// What stepping a recording gave.
struct ReplayOutcome {
    size_t frames = 0;      // frames stepped
    int32_t score = 0;      // the score after the last of them
    bool finished = false;  // the game reached its own end (it was not quit or cut short)
    bool playable = true;   // false: the game could not load what its rules need
    // The game as played: each stepped frame's input word with the bits the
    // rules did not read cleared. Only the first playedFrames count: past the
    // last frame whose input the rules read, nothing the input says can change
    // the game. Two recordings with equal conditions and equal played inputs
    // are the same game, however their files differ.
    std::vector<uint16_t> playedInputs;
    size_t playedFrames = 0;
};

// Notes a stepped frame's input and the bits of it the game's rules read.
void NoteInputRead(ReplayOutcome& outcome, uint16_t word, uint16_t bitsRead);

// Plays a recording with the game that is plugged in, on the recorded path at
// the recorded virtual size; the chosen path and the display's size are put
// back afterwards. Nothing is recorded and no name is asked. False, with
// nothing played, when the recording's conditions cannot be read or the game
// cannot play recordings.
bool PlayRecording(const Replay& replay, ReplayMode mode, ReplayOutcome& outcome);

// Ends a frame of a recording played back, where the game ends a frame of
// play: paced by the frame routine when watched (true when the watcher quit
// from the pause menu), presented at once when rendered (true once the GIF's
// clip is whole), nothing when checked.
bool FinishPlaybackFrame(ReplayMode mode, int showPointer);

// Watches a kept recording. False, with a message for the player in problem,
// when it cannot be read or played.
bool WatchRecordingFile(const std::string& file, std::string& problem);
// The title screen's way in: watches the best kept game of a path. False, with
// a message for the player in problem, when none is kept or it cannot be read.
bool WatchBestRecording(int path, std::string& problem);
