#include "shell/plugged_game.h"

#include <utility>

namespace {
PluggedGame plugged;
}

void PlugInGame(PluggedGame game) { plugged = std::move(game); }

void StartUpPluggedGame() {
    if (plugged.startUp) plugged.startUp();
}

void LoadPluggedGameAssets() {
    if (plugged.loadAssets) plugged.loadAssets();
}

void PlayPluggedGame() {
    // A copy, so a game that plugs in another while it runs is not destroyed mid-call.
    const auto play = plugged.play;
    if (play) play();
}

float PluggedGameScroll() { return plugged.viewScroll ? plugged.viewScroll() : 0.0f; }

bool PluggedGamePlaysRecordings() { return bool(plugged.playRecording); }

ReplayOutcome PlayPluggedRecording(const Replay& replay, ReplayMode mode) {
    const auto play = plugged.playRecording;
    return play ? play(replay, mode) : ReplayOutcome{};
}
