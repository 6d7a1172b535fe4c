#pragma once
// One game: dive, steer through notes and bouncers, reach the floor.
#include <array>
#include <string>

extern std::array<std::string, 128> PhraseTable;  // 25 love-note phrases from 0
void FillPhraseTable();

void PlayGame();
