#pragma once
// The score store in one SQLite file: WAL journal, one transaction per change,
// prepared statements only.
#include <memory>
#include <string>

#include "score_store.h"

// Creates the file and its tables when missing; null with a message in error when it cannot.
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, std::string& error);
