#pragma once
// Score records, the local score table and its scrambled file "nuscores.dat".
#include <array>
#include <cstdint>
#include <list>
#include <string>

class Scores {
public:
    int64_t Score = 0;
    int64_t Timestamp = 0;
    int32_t Badges = 0;
    std::string Name;
    std::array<int32_t, 31> Best{};  // elements 1 to 30
    int32_t Level = 0;
    int32_t GameMode = 0;
    int32_t GameFlags = 0;
    int32_t Quit = 0;
    // Newest first: true when a sorts before b.
    static bool Compare(const Scores& a, const Scores& b);
};

extern std::list<Scores> localScores;  // newest first
extern std::string playerName, loginName, loginPassword;
extern int currentGameMode, currentLevel, currentGameFlags;
extern std::array<int32_t, 31> bestValues;
extern int32_t badgeMask;

void LoadScores();
void SaveScores();
void RecordGame(int quit);
