#pragma once
// Score records, the local score table and its scrambled file "nuscores.dat".
#include <array>
#include <cstdint>
#include <list>
#include <string>

#include "shell/game_choice.h"

class Scores {
public:
    int64_t Score = 0;
    int64_t Timestamp = 0;
    int32_t Badges = 0;  // bit k - 1 for badge k
    std::string Name;
    std::array<int32_t, 31> Best{};  // elements 1 to 30; 30 = 1 marks a completed game
    int32_t Level = 0;
    int32_t GameMode = 0;  // online entries hold -1 - mode
    int32_t GameFlags = 0;
    int32_t Quit = 0;
    // Newest first: negative when this record is newer, positive when other is,
    // 0 for the same moment; 1 when there is no other.
    int Compare(const Scores* other) const;
};

extern std::list<Scores> localScores;  // newest first, every mode together
extern std::string playerName, loginName, loginPassword;
// Handed over by the game at its end: elements 1 to 30, and the badges earned.
extern std::array<int32_t, 31> bestValues;
extern int32_t badgeMask;

// Stable: records of the same moment keep their order.
void SortNewestFirst(std::list<Scores>& list);

// Set when the file was there but could not be read: writing over it at
// closing would throw away every record it holds, so it is left alone.
extern bool scoreFileUnreadable;
// Set by the first LoadScores of the run; later calls keep the list in memory.
extern bool scoresLoaded;

// In the current folder (the game folder). LoadScores reads the file once per run.
void LoadScores();
void SaveScores();
// The game that just ended becomes the newest record; quit is 1 when it was left through the pause menu.
void RecordGame(int quit);
// Back to the start values (tests).
void ResetScores();
