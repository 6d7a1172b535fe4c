#pragma once
// Badges a game can award: up to 16, held as bits of badgeMask (scores.h)
// during a game and in each record's Badges afterwards.
#include <array>
#include <cstdint>
#include <string>

extern int badgeCount;                         // 16
extern std::array<std::string, 17> badgeNames;  // badges 1 to 16; empty in this game

// 1 when bit k - 1 of mask is set, else 0.
int BadgeEarned(int32_t mask, int k);
// Sets badge k in badgeMask, tells the player and plays the badge sound.
void AwardBadge(int k);
// Back to the start values (tests).
void ResetBadges();
