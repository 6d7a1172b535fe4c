// Two server processes on one database, as a busy weekly game runs them: a
// name registered through one logs in through the other, and the same
// submission sent through both at the same moment is kept once, so the table
// lists the player's best exactly once. Runs on whichever store the tests
// use (scripts/test runs it on PostgreSQL too).
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>

#include "passwords.h"
#include "protocol.h"
#include "server_fixture.h"
#include "support/loopback_exchange.h"
#include "support/server_process.h"

namespace {

using namespace server_testing;
using loopback::Body;
using loopback::Exchange;
using loopback::GameGet;

constexpr int kRounds = 8;

std::string Submit(int port, int score) {
    return Body(Exchange(port, GameGet("/zidedor/scores.php?Week=290&Input=" +
                                       SubmissionPayload("alice", "secret", RecordText(score, "Al", 0, 63900000000 + score)))));
}

TEST(TwoServersTest, ShareAccountsAndKeepEachSubmissionOnce) {
    ASSERT_TRUE(StartPasswordHashing());
    BuildGameScrambleKey();
    TempDir dir;
    TestDatabase database(dir.path());
    const std::string motd = (dir.path() / "motd.txt").string();
    std::ofstream(motd) << "Race on!\n";
    testing_support::ServerProcess first(HERON_SCORE_SERVER, database.address(), motd);
    testing_support::ServerProcess second(HERON_SCORE_SERVER, database.address(), motd);
    ASSERT_GT(first.port(), 0);
    ASSERT_GT(second.port(), 0);

    const auto login = [](int port, const std::string& password) {
        return Body(Exchange(port, GameGet("/zidedor/login.php?week=290&input=" + LoginPayload("alice", password))));
    };
    EXPECT_EQ(login(first.port(), "secret"), "Welcome!|Race on!\n-+-");
    EXPECT_EQ(login(second.port(), "secret"), "Password Correct|Race on!\n-+-");
    EXPECT_EQ(login(second.port(), "wrong"), "WRONG PASSWORD");

    for (int round = 0; round < kRounds; ++round) {
        const int score = 1000 + (round * 37) % kRounds;
        auto throughFirst = std::async(std::launch::async, Submit, first.port(), score);
        auto throughSecond = std::async(std::launch::async, Submit, second.port(), score);
        EXPECT_EQ(throughFirst.get(), "OK") << round;
        EXPECT_EQ(throughSecond.get(), "OK") << round;
    }

    std::string error;
    const auto store = OpenScoreStore(database.address(), error);
    ASSERT_TRUE(store) << error;
    for (int round = 0; round < kRounds; ++round) {
        const int score = 1000 + (round * 37) % kRounds;
        EXPECT_EQ(store->CountRecords(290, 0, score, "Al"), 1) << score;
    }
    for (const auto* server : {&first, &second}) {
        const std::string table = Body(Exchange(server->port(), GameGet("/zidedor/tables/290/0.txt")));
        EXPECT_EQ(table.rfind(std::to_string(1000 + kRounds - 1) + "|Al|", 0), 0u) << table;
        EXPECT_EQ(table.find("|Al|", table.find('\n') + 1), std::string::npos) << "listed twice: " << table;
    }
}

}  // namespace
