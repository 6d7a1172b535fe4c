#pragma once
// The store the --db value names: a postgresql:// address opens a shared
// PostgreSQL database, anything else is a SQLite file on this machine.
#include <memory>
#include <string>

#include "score_store.h"

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& db, std::string& error);
