/*
 * Runs a live game and a recorded one through the same frame routine. A live game records each
 * frame's input word and stops when the game ends or the pause menu quits. It then keeps the
 * recording with the score, holds the final Game Over, and goes on to name entry and the record.
 * Playback feeds the recorded words back and reports the frames run, the bits read, the score and
 * whether the game finished.
 */
#include "game/play_game.h"

#include "display/frame.h"
#include "display/pause_menu.h"
#include "display/score_popups.h"
#include "game/game_draw.h"
#include "game/game_frame.h"
#include "game/game_images.h"
#include "game/game_state.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "replays/replay_keeping.h"
#include "scores/name_entry.h"
#include "scores/scores.h"
#include "shell/clock.h"
#include "shell/identity.h"

namespace {

constexpr uint32_t kEndPauseMs = 1500;  // the final "Game Over" stays this long

void WaitAfterGame() {
    // Polls every 5 ms until kEndPauseMs have passed since start.
    const int32_t start = ClockMs();
    while (platform::ElapsedMs(start, ClockMs()) < kEndPauseMs) platform::SleepMs(5);
}

void ShowFinalGameOver() {
    platform::Present(true);
    DrawFinalGameOver();
    WaitAfterGame();
}

}  // namespace

void PlayGame() {
    Replay recording = StartRecording();
    SetUpGame(game, currentGameMode);
    while (game.endCode == gameend::Running) {
        const GameInput input = ReadGameInput();
        // The word is stored before the frame runs, so the word at index n is the input that frame
        // n used.
        recording.frames.push_back(InputWord(input));
        RunGameFrame(game, input);
        if (FinishFrame(mouseGame) == kPauseMenuQuit) game.endCode = gameend::Quit;
    }
    recording.score = ScoreTotal;
    KeepRecording(recording);
    ShowFinalGameOver();
    pauseState = kPauseNone;
    EnterName();
    RecordGame(game.endCode == gameend::Quit ? 1 : 0);
}

ReplayOutcome PlayRecordedGame(const Replay& replay, ReplayMode mode) {
    // Checked headless, the sprites are not loaded yet: the collisions need their shapes.
    if (gameSprites == 0) LoadGameSprites();
    ReplayOutcome outcome;
    if (gameSprites == 0) {
        outcome.playable = false;
        return outcome;
    }
    SetUpGame(game, currentGameMode);
    for (const uint16_t word : replay.frames) {
        // Words left after the game ends are not played; outcome.frames counts only the frames
        // that ran.
        if (game.endCode != gameend::Running) break;
        const int phaseBefore = game.phase;
        RunGameFrame(game, InputFromWord(word));
        NoteInputRead(outcome, word, InputBitsRead(phaseBefore, game.phase));
        ++outcome.frames;
        if (FinishPlaybackFrame(mode, mouseGame)) break;  // the watcher quit
    }
    outcome.score = ScoreTotal;
    outcome.finished = game.endCode == gameend::Finished;
    if (mode == ReplayMode::Watch) ShowFinalGameOver();
    return outcome;
}
