#include "replays/replay_playback.h"

#include "display/display_state.h"
#include "display/frame.h"
#include "display/frame_state.h"
#include "display/gif_capture.h"
#include "display/pause_menu.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "shell/game_choice.h"
#include "shell/identity.h"
#include "shell/plugged_game.h"

namespace {

// Puts the chosen path, the virtual size and the pause state back as they were.
class PlaybackScope {
public:
    PlaybackScope(const RecordedConditions& recorded, ReplayMode mode)
        : path_(currentGameMode), width_(virtualWidth), height_(virtualHeight), pause_(pauseState), mode_(mode) {
        currentGameMode = recorded.path;
        virtualWidth = recorded.virtualWidth;
        virtualHeight = recorded.virtualHeight;
        if (mode_ != ReplayMode::Check) {
            // The world is shown at the size it was built for, stretched to the window if need be.
            platform::SetVirtualResolution(virtualWidth, virtualHeight);
            pauseState = kPauseAvailable;  // Escape opens the pause menu; "Quit" ends the watching
        }
    }
    ~PlaybackScope() {
        currentGameMode = path_;
        virtualWidth = width_;
        virtualHeight = height_;
        pauseState = pause_;
        if (mode_ != ReplayMode::Check) platform::SetVirtualResolution(virtualWidth, virtualHeight);
    }
    PlaybackScope(const PlaybackScope&) = delete;
    PlaybackScope& operator=(const PlaybackScope&) = delete;

private:
    int path_, width_, height_, pause_;
    ReplayMode mode_;
};

}  // namespace

void NoteInputRead(ReplayOutcome& outcome, uint16_t word, uint16_t bitsRead) {
    outcome.playedInputs.push_back(uint16_t(word & bitsRead));
    if (bitsRead != 0) outcome.playedFrames = outcome.playedInputs.size();
}

bool PlayRecording(const Replay& replay, ReplayMode mode, ReplayOutcome& outcome) {
    RecordedConditions recorded;
    const auto play = PluggedRecordingPlayer();
    if (!ReadRecordedConditions(replay, recorded) || !play) return false;
    const PlaybackScope scope(recorded, mode);
    outcome = play(replay, mode);
    return true;
}

bool FinishPlaybackFrame(ReplayMode mode, int showPointer) {
    switch (mode) {
        case ReplayMode::Watch: return FinishFrame(showPointer) == kPauseMenuQuit;
        case ReplayMode::Render:
            CaptureGifFrame();
            platform::Present(false);
            // Frames the GIF leaves out need not be drawn.
            if (!GifFileKeepsNextPresent()) platform::DropDrawsUntilPresent();
            return GifFileComplete();  // the clip is whole: the rest need not be drawn
        case ReplayMode::Check: return false;
    }
    return false;
}

bool WatchRecordingFile(const std::string& file, std::string& problem) {
    Replay replay;
    if (!LoadReplay(file, WindowTitle(), replay, problem)) return false;
    ReplayOutcome outcome;
    if (PlayRecording(replay, ReplayMode::Watch, outcome)) return true;
    problem = file + " cannot be played";
    return false;
}

bool WatchBestRecording(int path, std::string& problem) {
    const std::string file = BestReplayFile(path);
    if (!platform::FileExists(file)) {
        problem = "No replay of this path yet";
        return false;
    }
    return WatchRecordingFile(file, problem);
}
