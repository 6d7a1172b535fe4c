#include "scores/scramble.h"
// STUB
std::string builtKey;
void BuildScrambleKey() {}
std::string Scramble(const std::string& t, const std::string&) { return t; }
std::string Unscramble(const std::string& t, const std::string&) { return t; }
