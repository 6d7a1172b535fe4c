/*
 * Holds the local score list and the values a finished game hands over. RecordGame turns those
 * values into a record and sorts the list newest first, using Compare as the order.
 */
#include "scores/scores.h"

#include "display/score_popups.h"
#include "scores/dates.h"

std::list<Scores> localScores;
std::string playerName = "Player", loginName, loginPassword;
std::array<int32_t, 31> bestValues{};
int32_t badgeMask = 0;

int Scores::Compare(const Scores* other) const {
    if (other == nullptr) return 1;
    if (Timestamp > other->Timestamp) return -1;
    if (Timestamp < other->Timestamp) return 1;
    return 0;
}

void SortNewestFirst(std::list<Scores>& list) {
    // std::list::sort is stable, which keeps games of the same second in recorded order.
    list.sort([](const Scores& a, const Scores& b) { return a.Compare(&b) < 0; });
}

void RecordGame(int quit) {
    Scores record;
    record.Score = ScoreTotal;
    record.Timestamp = MakeTimestamp("");
    record.Badges = badgeMask;
    record.Name = playerName;
    // Element 0 is skipped, so it keeps its default of 0.
    for (size_t k = 1; k < record.Best.size(); ++k) record.Best[k] = bestValues[k];
    record.Level = currentLevel;
    record.GameMode = currentGameMode;
    record.GameFlags = currentGameFlags;
    record.Quit = quit != 0 ? 1 : 0;
    // It is pushed at the back, and the sort then moves it ahead of every record with an older
    // timestamp.
    localScores.push_back(record);
    SortNewestFirst(localScores);
}

void ResetScores() {
    localScores.clear();
    playerName = "Player";
    loginName.clear();
    loginPassword.clear();
    currentGameMode = currentLevel = currentGameFlags = 0;
    bestValues.fill(0);
    badgeMask = 0;
    scoreFileUnreadable = false;
    scoresLoaded = false;
}
