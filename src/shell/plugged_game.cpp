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

std::function<ReplayOutcome(const Replay&, ReplayMode)> PluggedRecordingPlayer() { return plugged.playRecording; }
