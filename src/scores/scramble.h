#pragma once
// Scrambling the score file's lines with a key derived from the game's identity.
// A scrambled text is uppercase hexadecimal; anything that does not verify
// unscrambles to "XXX".
#include <string>

// The key kept in the program for the login line.
inline constexpr const char* storedKey = "R2DM8TQ6";
// The key made from the title, the week number and our seed phrase; never written anywhere.
extern std::string builtKey;

// What the built key is made from: the game's full title ("<main> <tail>") and
// its week number. Whoever runs the game (start-up, the score server) gives them.
void SetScrambleKeySource(const std::string& title, int weekNumber);
// The key from the source last given, into builtKey.
void BuildScrambleKey();
// An empty key means builtKey.
std::string Scramble(const std::string& text, const std::string& key = "");
std::string Unscramble(const std::string& scrambled, const std::string& key = "");
// 0 to 4095: the sum of code times position times 3, reduced after every character.
int ScrambleChecksum(const std::string& text);
// One layer before its key step: the text rotated left by checksum mod length,
// followed by the checksum as six digits ("abcd" gives "cdab002970").
std::string ScrambleLayerText(const std::string& text);
// Back to the start value (tests): no built key.
void ResetScrambleKey();
