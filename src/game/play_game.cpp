#include "game/play_game.h"
// STUB
std::array<std::string, 128> PhraseTable;
void FillPhraseTable() {}
void PlayGame() {}
