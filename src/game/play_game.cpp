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
#include "shell/identity.h"
#include "shell/startup.h"

namespace {

constexpr int kQuitCode = 99;
constexpr uint32_t kEndPauseMs = 1500;  // the final "Game Over" stays this long

void WaitAfterGame() {
    // Unsigned differences stay right when the 32-bit clock wraps.
    const uint32_t start = uint32_t(ClockMs());
    while (uint32_t(ClockMs()) - start < kEndPauseMs) platform::SleepMs(5);
}

}  // namespace

void PlayGame() {
    StartGame(game, currentGameMode);
    while (game.endCode == 0) {
        RunGameFrame(game, ReadGameInput());
        if (FinishFrame(mouseGame) == kQuitCode) game.endCode = kQuitCode;
    }
    platform::Present(true);
    DrawFinalGameOver();
    WaitAfterGame();
    pauseState = 0;
    EnterName();
    RecordGame(game.endCode == kQuitCode ? 1 : 0);
}
