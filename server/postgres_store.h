#pragma once
// The score store in a PostgreSQL database that several server processes
// share: a small pool of connections, prepared statements only, and rules
// kept by the database's own constraints so that concurrent servers agree.
#include <memory>
#include <string>

#include "score_store.h"

// A postgresql:// (or postgres://) address rather than a file name.
bool IsPostgresAddress(const std::string& db);
// Connects and creates the tables when missing; null with a message in error when it cannot.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& uri, std::string& error);
