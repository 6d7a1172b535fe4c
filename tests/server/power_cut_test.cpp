// The server's save path killed at random moments, as a power cut or a killed
// server would stop it: a child process commits submissions one after another
// through the real service (and closes and opens the database every few, as a
// restarted server does), and is killed with SIGKILL. After every kill the
// database opens, passes SQLite's integrity check, and holds every submission
// the child saw kept plus at most the one it was committing, each whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "server_fixture.h"
#include "sqlite_store.h"
#include "support/power_cut.h"

namespace {

using namespace server_testing;

constexpr int kWeek = 290;
constexpr int kKills = 300;
constexpr auto kTimeLimit = std::chrono::seconds(40);
constexpr int kSubmissionsPerStart = 8;

// Submission n of the sequence, and the row it leaves in the records table.
std::string Submission(int n) {
    return SubmissionPayload("wren", "secret", RecordText(1000 + n, "Wren", n % 3, 63900000000 + n));
}
std::string ExpectedRow(int n) {
    std::string bests;
    for (int k = 1; k <= 30; ++k) bests += (k > 1 ? "|" : "") + std::to_string(k == 30 ? 1 : k);
    return std::to_string(1000 + n) + "|Wren|" + std::to_string(63900000000 + n) + "|" + std::to_string(n % 3) + "|" +
           bests;
}

// The integrity check's verdict, and every record in the order it was kept.
struct Stored {
    std::string integrity;
    std::vector<std::string> rows;
};

Stored ReadDatabase(const std::string& path) {
    Stored stored;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        stored.integrity = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close_v2(db);
        return stored;
    }
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) stored.integrity += reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
    sqlite3_prepare_v2(db, "SELECT score, name, timestamp, mode, bests FROM records ORDER BY id", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < 5; ++column) {
            if (column > 0) row += "|";
            row += reinterpret_cast<const char*>(sqlite3_column_text(q, column));
        }
        stored.rows.push_back(row);
    }
    sqlite3_finalize(q);
    sqlite3_close_v2(db);
    return stored;
}

TEST_F(ServiceTest, EveryKillOfASubmissionLeavesTheWholeOldOrTheWholeNewDatabase) {
    // PostgreSQL's server keeps its own journal; a killed score server only loses its connection.
    if (database.onPostgres()) GTEST_SKIP() << "the SQLite file's save path";
    ASSERT_EQ(service->Login(kWeek, LoginPayload("wren", "secret")).text.rfind("Welcome!", 0), 0u);
    // From here the child processes are the server; no connection is carried across a fork.
    service.reset();
    store.reset();
    const std::string database = (dir.path() / "scores.db").string();
    const std::string motdPath = motd.string();

    std::mt19937 random(12);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0, kept = 0, killedMidCommit = 0;
    for (; kills < kKills && std::chrono::steady_clock::now() - start < kTimeLimit; ++kills) {
        const int first = kept + 1;
        const testing_support::KilledSaver child = testing_support::RunUntilKilled(
            [&](const std::function<void()>& report) {
                for (int n = first;;) {
                    std::string error;
                    const auto childStore = OpenSqliteStore(database, error);
                    if (!childStore) ::_exit(3);
                    ScoreService childService(*childStore, motdPath, kCheapCost);
                    for (int i = 0; i < kSubmissionsPerStart; ++i, ++n) {
                        if (childService.Submit(kWeek, Submission(n)).text != "OK") ::_exit(4);
                        report();
                    }
                }
            },
            random, 20000);
        ASSERT_TRUE(child.saved) << "the child died before its first submission was kept";
        ASSERT_TRUE(child.killed);

        const Stored stored = ReadDatabase(database);
        ASSERT_EQ(stored.integrity, "ok") << "kill " << kills;
        std::string error;
        ASSERT_TRUE(OpenSqliteStore(database, error)) << "kill " << kills << ": " << error;
        const size_t reported = static_cast<size_t>(kept + child.reports);
        ASSERT_TRUE(stored.rows.size() == reported || stored.rows.size() == reported + 1)
            << "kill " << kills << ": " << stored.rows.size() << " records, " << reported << " seen kept";
        for (size_t i = 0; i < stored.rows.size(); ++i) ASSERT_EQ(stored.rows[i], ExpectedRow(static_cast<int>(i + 1)));
        if (stored.rows.size() == reported + 1) ++killedMidCommit;
        kept = static_cast<int>(stored.rows.size());
    }
    EXPECT_GE(kills, 50);  // a slow sanitizer build on a busy machine still makes a fair test
    RecordProperty("kills", kills);
    std::printf("ScoreDatabase: %d kills survived, %d records kept, %d kills after a commit before its answer\n", kills,
                kept, killedMidCommit);
}

}  // namespace
