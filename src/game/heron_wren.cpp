#include "game/heron_wren.h"

#include "game/game_images.h"
#include "game/game_state.h"
#include "game/palette.h"
#include "game/play_game.h"

namespace {

void StartUpHeronWren() {
    FillPhraseTable();
    // The colour targets, then straight to them: the first frames show the full colours.
    InitPalette();
    FadePalette(1024);
}

}  // namespace

PluggedGame HeronWrenGame() {
    return {StartUpHeronWren, LoadGameImages, PlayGame, [] { return game.scroll; }, PlayRecordedGame};
}
