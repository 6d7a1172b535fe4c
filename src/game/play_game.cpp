#include "game/play_game.h"

#include "display/frame.h"
#include "game/game_draw.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "scores/name_entry.h"
#include "scores/scores.h"
#include "shell/clock.h"
#include "shell/identity.h"
#include "shell/startup.h"

namespace {

constexpr int kQuitCode = 99;
constexpr uint32_t kEndPauseMs = 1500;  // the final "Game Over" stays this long

void WaitAfterGame() {
    const int32_t start = ClockMs();
    while (platform::ElapsedMs(start, ClockMs()) < kEndPauseMs) platform::SleepMs(5);
}

}  // namespace

void PlayGame() {
    SetUpGame(game, currentGameMode);
    while (game.endCode == 0) {
        RunGameFrame(game, ReadGameInput());
        if (FinishFrame(mouseGame) == kQuitCode) game.endCode = kQuitCode;
    }
    platform::Present(true);
    DrawFinalGameOver();
    WaitAfterGame();
    pauseState = kPauseNone;
    EnterName();
    RecordGame(game.endCode == kQuitCode ? 1 : 0);
}
