/*
 * Picks the PostgreSQL store when IsPostgresAddress accepts db, and the SQLite store for any other
 * value.
 */
#include "store_choice.h"

#include "postgres_store.h"
#include "sqlite_store.h"

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& db, std::string& error) {
    return IsPostgresAddress(db) ? OpenPostgresStore(db, error) : OpenSqliteStore(db, error);
}
