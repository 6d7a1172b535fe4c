/*
 * TestDatabase decides where a test's score store lives. When HERON_TEST_POSTGRES is unset or
 * empty, the store is a scores.db path in the given folder. Otherwise it is a fresh, uniquely
 * named database created on that server by statements run as the postgres user. Recreate empties
 * the store: it deletes the SQLite file and its side files, or drops and recreates the database.
 * The destructor drops the PostgreSQL database and swallows any failure to do so.
 */
#include "test_database.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace server_testing {
namespace {

// Runs one statement as the cluster's owner on its maintenance database.
void RunAsOwner(const std::string& host, const std::string& sql) {
    // The host query value names the server's socket folder. The connection goes to the postgres
    // maintenance database, because the test's own database may not exist yet or may be the one
    // being dropped.
    PGconn* c = PQconnectdb(("postgresql://postgres@/postgres?host=" + host).c_str());
    std::string error;
    // The empty notice processor discards server notices, such as the one DROP DATABASE IF EXISTS
    // sends when there is nothing to drop.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    if (PQstatus(c) != CONNECTION_OK) {
        error = PQerrorMessage(c);
    } else {
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK) error = PQerrorMessage(c);
        PQclear(r);
    }
    // The connection is finished before throwing, so a failed statement does not leave it open.
    PQfinish(c);
    if (!error.empty()) throw std::runtime_error(sql + ": " + error);
}

}  // namespace

TestDatabase::TestDatabase(const std::filesystem::path& folder) {
    const char* host = std::getenv("HERON_TEST_POSTGRES");
    if (!host || !*host) {
        address_ = (folder / "scores.db").string();
        return;
    }
    static std::atomic<int> counter{0};
    host_ = host;
    // The process id keeps parallel test processes apart. The static counter keeps several
    // TestDatabases in one process apart. With pid 4321, the first two names are heron_test_4321_0
    // and heron_test_4321_1.
    name_ = "heron_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    RunAsOwner(host_, "DROP DATABASE IF EXISTS " + name_);
    RunAsOwner(host_, "CREATE DATABASE " + name_);
    address_ = "postgresql://postgres@/" + name_ + "?host=" + host_;
}

void TestDatabase::Recreate() {
    if (!onPostgres()) {
        // Removing the -wal and -shm side files as well matters, because a stale one could bring
        // back state into the new file. remove on a file that is not there just returns false.
        for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(address_ + tail);
        return;
    }
    // WITH (FORCE) ends any sessions still connected to the database, so the drop does not fail
    // because a connection was left open.
    RunAsOwner(host_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    RunAsOwner(host_, "CREATE DATABASE " + name_);
}

TestDatabase::~TestDatabase() {
    if (!onPostgres()) return;
    try {
        RunAsOwner(host_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A database left behind goes with the throwaway cluster.
    }
}

}  // namespace server_testing
