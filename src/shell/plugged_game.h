#pragma once
// The game the framework runs. The framework never includes a game's own
// headers: main.cpp plugs this week's game in here (tests plug in a stand-in),
// and the framework calls it at these points only.
#include <functional>

#include "shell/identity.h"

// A recording and its playing back (replays/replay_playback.h). Only named
// here: the plug sits below the replays, which include it.
struct Replay;
struct ReplayOutcome;
enum class ReplayMode;

struct PluggedGame {
    std::function<void()> startUp;      // its own tables and colours, once the first display is up
    std::function<void()> loadAssets;   // its images, at every display setup
    std::function<void()> play;         // one game on the path the title screen chose
    std::function<float()> viewScroll;  // world y at the top of the screen; score popups follow it
    // Plays a recording on the path and virtual size the framework has set
    // from it: drawn and paced when watched, stepped with nothing drawn when
    // checked (images are then loaded as shapes only). Empty: the game records nothing.
    std::function<ReplayOutcome(const Replay&, ReplayMode)> playRecording;
};

// Who the game is: its names, folder, texts and run-wide values. Plugged in
// before Main, because the command line and the log banner already name it.
void PlugInIdentity(GameIdentity identity);
void PlugInGame(PluggedGame game);
// Each does nothing (or gives 0) while no game, or no such step, is plugged in.
void StartUpPluggedGame();
void LoadPluggedGameAssets();
void PlayPluggedGame();
float PluggedGameScroll();
// The game's way of playing a recording (empty when it has none).
std::function<ReplayOutcome(const Replay&, ReplayMode)> PluggedRecordingPlayer();
