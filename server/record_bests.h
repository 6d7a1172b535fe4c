#pragma once
// A record's thirty best values as both stores keep them: one text column,
// the values by "|".
#include <string>

#include "score_store.h"

std::string BestsText(const GameRecord& record);
// Reads what BestsText wrote. A damaged column (edited by hand, cut short)
// reads its missing or unreadable values as 0 rather than failing the table.
void ReadBests(const std::string& text, GameRecord& record);
