#pragma once
// Scrambling the score file's lines with a key derived from the game's identity.
#include <string>

extern std::string builtKey;
void BuildScrambleKey();
std::string Scramble(const std::string& text, const std::string& key = "");
std::string Unscramble(const std::string& scrambled, const std::string& key = "");
