#include "program/replay_commands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "display/display_setup.h"
#include "display/display_state.h"
#include "display/gif_capture.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "program/startup.h"
#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "replays/replay_playback.h"
#include "scores/online.h"
#include "scores/scores.h"
#include "shell/identity.h"
#include "shell/log.h"
#include "shell/plugged_game.h"
#include "shell/settings.h"

namespace {

// The display a GIF is drawn on: 4:3 like the game's own virtual screen, and
// more pixels than the GIF keeps. With --scale the display is the virtual
// screen itself, so a GIF can show every virtual pixel.
constexpr int kGifDisplayWidth = 640, kGifDisplayHeight = 480;
// A recording steps one frame of play per present, 60 a second.
constexpr long long kPresentsPerSecond = 60;

GifClip ClipOf(const GifRequest& request, const RecordedConditions& recorded) {
    GifClip clip;
    clip.skipPresents = request.fromMs * kPresentsPerSecond / 1000;
    clip.presents = request.lengthMs * kPresentsPerSecond / 1000;
    // A clip shorter than one GIF frame still gets one.
    if (request.lengthMs > 0) clip.presents = std::max<long long>(clip.presents, 1);
    if (request.scale > 0) {
        clip.maxWidth = std::max(1, recorded.virtualWidth / request.scale);
        clip.maxPixels = clip.maxWidth * std::max(1, recorded.virtualHeight / request.scale);
    }
    return clip;
}

// The file is read from where the program was started, before any change of
// folder, and refused before anything opens when it cannot be played.
bool ReadReplayOrSay(const std::string& file, Replay& replay, RecordedConditions& recorded) {
    std::string problem;
    if (!LoadReplay(file, WindowTitle(), replay, problem)) {
        std::cerr << GameTitle() << ": " << problem << "\n";
        return false;
    }
    if (ReadRecordedConditions(replay, recorded, &problem)) return true;
    std::cerr << GameTitle() << ": " << file << " cannot be played: " << problem << "\n";
    return false;
}

void SayNoDisplay() {
    std::cerr << GameTitle() << ": no display to draw into: " << platform::LastDisplayError() << "\n";
}

std::string PathName(int path) {
    const std::string& name = Identity().pathNames[size_t(path)];
    return std::to_string(path + 1) + (name.empty() ? "" : " (" + name + ")");
}

}  // namespace

int CheckReplayCommand(const std::string& file) {
    Replay replay;
    RecordedConditions recorded;
    if (!ReadReplayOrSay(file, replay, recorded)) return 1;
    if (!EnterGameFolderQuietly()) return 1;
    platform::LoadShapesWithoutDisplay(true);
    ReplayOutcome outcome;
    const bool played = PlayRecording(replay, ReplayMode::Check, outcome) && outcome.playable;
    platform::LoadShapesWithoutDisplay(false);
    if (!played) {
        std::cerr << GameTitle() << ": " << file << " cannot be checked: the game's pictures are missing"
                  << " (build the game again to make them)\n";
        return 1;
    }
    std::cout << "Path: " << PathName(recorded.path) << "\n"
              << "Frames: " << outcome.frames << "\n"
              << "Score: " << outcome.score << "\n";
    if (outcome.score != replay.score) {
        std::cout << "The recording claims a score of " << replay.score << ": it does not reproduce it\n";
        return 1;
    }
    return 0;
}

int RenderReplayCommand(const GifRequest& request, const std::string& baseFolder) {
    const std::string& file = request.replay;
    const std::string& gif = request.gif;
    Replay replay;
    RecordedConditions recorded;
    if (!ReadReplayOrSay(file, replay, recorded)) return 1;
    // The GIF's name is the caller's, read before the change of folder.
    const std::string out = std::filesystem::absolute(gif).string();
    if (!platform::InitPlatformWithoutWindow()) {
        SayNoDisplay();
        return 1;
    }
    if (!EnterGameFolderQuietly(baseFolder)) {
        platform::ShutdownPlatform();
        return 1;
    }
    // The defaults, not the player's settings: every GIF of a replay comes out alike.
    SetDefaultSettings();
    Settings[setting::Fullscreen] = 0;
    // Our own software drawing: far cheaper than OpenGL without a graphics card.
    Settings[setting::GFXEngine] = 2;
    Settings[setting::Width] = request.scale > 0 ? recorded.virtualWidth : kGifDisplayWidth;
    Settings[setting::Height] = request.scale > 0 ? recorded.virtualHeight : kGifDisplayHeight;
    SetupDisplay();
    LoadScores();
    if (displayFailed) {
        SayNoDisplay();
        platform::ShutdownPlatform();
        return 1;
    }
    StartUpPluggedGame();
    std::string error;
    ReplayOutcome outcome;
    bool written = StartGifFile(out, ClipOf(request, recorded), error);
    if (written) {
        if (!PlayRecording(replay, ReplayMode::Render, outcome)) error = "this program plays no recordings";
        written = FinishGifFile(error) && error.empty();
    }
    platform::ShutdownPlatform();
    if (!written) {
        std::cerr << GameTitle() << ": " << gif << " was not written: " << error << "\n";
        return 1;
    }
    std::cout << "Wrote " << gif << ": " << outcome.frames << " frames of play, score " << outcome.score << "\n";
    return 0;
}

namespace {

// Start-up as for play, the recording in the window, then the end.
int WatchInWindow(const Replay& replay, const std::string& name) {
    if (!StartUp()) {
        CloseLog();
        platform::ShutdownPlatform();
        return 1;
    }
    ReplayOutcome outcome;
    const bool played = PlayRecording(replay, ReplayMode::Watch, outcome);
    CloseLog();
    platform::ShutdownPlatform();
    if (!played) std::cerr << GameTitle() << ": " << name << " cannot be played: this program plays no recordings\n";
    return played ? 0 : 1;
}

}  // namespace

int WatchReplayCommand(const std::string& file, const std::string& gif) {
    if (!gif.empty()) return RenderReplayCommand(GifRequest{file, gif});
    Replay replay;
    RecordedConditions recorded;
    if (!ReadReplayOrSay(file, replay, recorded)) return 1;
    return WatchInWindow(replay, file);
}

int WatchOnlineReplayCommand(int path, int rank) {
    const std::string name = "the replay at rank " + std::to_string(rank) + " of path " + PathName(path);
    std::string problem;
    const std::string bytes = FetchListedReplay(path, rank, problem);
    if (bytes.empty()) {
        std::cerr << GameTitle() << ": cannot watch " << name << ": " << problem << "\n";
        return 1;
    }
    Replay replay;
    RecordedConditions recorded;
    if (DecodeReplay(bytes, replay) != ReplayProblem::None || replay.game != WindowTitle() ||
        !ReadRecordedConditions(replay, recorded)) {
        std::cerr << GameTitle() << ": " << name << " from the score server is damaged or not this game's\n";
        return 1;
    }
    return WatchInWindow(replay, name);
}
