#include "scores/scores.h"
// STUB
bool Scores::Compare(const Scores& a, const Scores& b) { return a.Timestamp > b.Timestamp; }
std::list<Scores> localScores;
std::string playerName = "Player", loginName, loginPassword;
int currentGameMode = 0, currentLevel = 0, currentGameFlags = 0;
std::array<int32_t, 31> bestValues{};
int32_t badgeMask = 0;
void LoadScores() {}
void SaveScores() {}
void RecordGame(int) {}
