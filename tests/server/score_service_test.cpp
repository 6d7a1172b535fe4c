#include <gtest/gtest.h>

#include <fstream>

#include "protocol.h"
#include "scores/scramble.h"
#include "server_fixture.h"

namespace {

using namespace server_testing;

constexpr int kWeek = 290;
const std::string kMotd = "Hello racers\n \nSecond / line\n-+-";

TEST_F(ServiceTest, ANewNameIsRegisteredAndReturnsWithItsPassword) {
    EXPECT_EQ(service->Login(kWeek, LoginPayload("alice", "secret")).text, "Welcome!|" + kMotd);
    EXPECT_EQ(service->Login(kWeek, LoginPayload("alice", "secret")).text, "Password Correct|" + kMotd);
    EXPECT_EQ(service->Login(kWeek, LoginPayload("ALICE", "secret")).text, "Password Correct|" + kMotd);
    const ServiceReply wrong = service->Login(kWeek, LoginPayload("alice", "guess"));
    EXPECT_EQ(wrong.text, "WRONG PASSWORD");
    EXPECT_EQ(wrong.status, 403);

    const auto account = store->FindAccount("alice");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->passwordHash.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(account->passwordHash.find("secret"), std::string::npos);
}

TEST_F(ServiceTest, LoginsThatDoNotVerifyAreRefusedAndRegisterNothing) {
    const std::string good = LoginPayload("bobby", "secret");
    std::string flipped = good;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        std::string payload;
    } cases[] = {
        {"a changed digit", flipped},
        {"the wrong outer key", Scramble("bobby|" + Scramble("bobby|secret", storedKey), "OTHERKEY")},
        {"inner name differs", Scramble("bobby|" + Scramble("carol|secret", storedKey))},
        {"short name", LoginPayload("bob", "secret")},
        {"short password", LoginPayload("bobby", "abc")},
        {"name with a quote", LoginPayload("bo'by", "secret")},
        {"name with a control code", LoginPayload("bo\tby", "secret")},
        {"lowercase hex", "abcdef"},
        {"odd length", good.substr(1)},
        {"not hex", "GGGG"},
        {"empty", ""},
        {"huge", std::string(100000, 'A')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service->Login(kWeek, c.payload).text, "WRONG PASSWORD") << c.what;
    }
    EXPECT_FALSE(store->FindAccount("bobby"));
    EXPECT_EQ(service->Login(291, good).status, 404);
    EXPECT_FALSE(store->FindAccount("bobby"));
}

TEST_F(ServiceTest, ASubmittedRecordShowsInItsTable) {
    service->Login(kWeek, LoginPayload("alice", "secret"));
    EXPECT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(5000, " Al ", 1))).text, "OK");
    // Sent again (every refresh with room in the table sends it): still one record.
    EXPECT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(5000, " Al ", 1))).text, "OK");
    EXPECT_EQ(service->Table(kWeek, 1).text,
              "5000|Al|0|63900000000|0|1|0|0\n1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|"
              "28|29|1");
    EXPECT_EQ(service->Table(kWeek, 0).text, "");
    EXPECT_EQ(store->CountRecords(kWeek, 1, 5000, "Al"), 1);
}

TEST_F(ServiceTest, RefusedSubmissionsStoreNothing) {
    service->Login(kWeek, LoginPayload("alice", "secret"));
    std::string bests29, bests31, wordBest;
    for (int k = 1; k <= 31; ++k) {
        if (k <= 29) bests29 += (k > 1 ? "|" : "") + std::to_string(k);
        bests31 += (k > 1 ? "|" : "") + std::to_string(k);
        wordBest += (k > 1 ? "|" : "") + std::string(k == 7 ? "seven" : "1");
    }
    wordBest = wordBest.substr(0, wordBest.rfind('|'));
    const struct {
        const char* what;
        std::string payload;
        int status;
    } cases[] = {
        {"wrong password", SubmissionPayload("alice", "guess", RecordText(10, "Al")), 403},
        {"unknown name", SubmissionPayload("nobody", "secret", RecordText(10, "Al")), 403},
        {"negative score", SubmissionPayload("alice", "secret", RecordText(-1, "Al")), 400},
        {"absurd score", SubmissionPayload("alice", "secret", RecordText(10000000000000, "Al")), 400},
        {"absurd mode", SubmissionPayload("alice", "secret", RecordText(10, "Al", 1000)), 400},
        {"no timestamp", SubmissionPayload("alice", "secret", RecordText(10, "Al", 0, 0)), 400},
        {"empty name", SubmissionPayload("alice", "secret", RecordText(10, "   ")), 400},
        {"long name", SubmissionPayload("alice", "secret", RecordText(10, std::string(40, 'n'))), 400},
        {"29 bests", SubmissionPayload("alice", "secret", RecordText(10, "Al", 0, 1, bests29)), 400},
        {"31 bests", SubmissionPayload("alice", "secret", RecordText(10, "Al", 0, 1, bests31)), 400},
        {"a best that is a word", SubmissionPayload("alice", "secret", RecordText(10, "Al", 0, 1, wordBest)), 400},
        {"no separator", Scramble("alice|" + Scramble("alice|secret", storedKey) + "|10|Al|0|1|0|0|0|0"), 400},
        {"not scrambled", "0123", 400},
    };
    for (const auto& c : cases) {
        const ServiceReply reply = service->Submit(kWeek, c.payload);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_NE(reply.text, "OK") << c.what;
    }
    for (int table : {0, 1000}) EXPECT_EQ(service->Table(kWeek, table).text, "") << table;
}

TEST_F(ServiceTest, NamesWithQuotesAndSqlAreKeptAsText) {
    const std::string name = "Rob'); DROP TABLE records;--";
    service->Login(kWeek, LoginPayload("alice", "secret"));
    EXPECT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(7, name))).text, "OK");
    EXPECT_EQ(service->Table(kWeek, 0).text.rfind("7|" + name + "|", 0), 0u);
}

TEST_F(ServiceTest, TablesListEachPlayersBestThirtyAtMostBestFirst) {
    for (int p = 0; p < 35; ++p) {
        const std::string player = "player" + std::to_string(p);
        service->Login(kWeek, LoginPayload(player, "secret"));
        // Each player's better game comes second; only it is listed.
        for (int64_t score : {int64_t(p), int64_t(100 + p)}) {
            ASSERT_EQ(service->Submit(kWeek, SubmissionPayload(player, "secret", RecordText(score, player, 0, 1000 + score))).text, "OK");
        }
    }
    const std::string text = service->Table(kWeek, 0).text;
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[0].rfind("134|player34|", 0), 0u);
    EXPECT_EQ(lines[58].rfind("105|player5|", 0), 0u);
    for (const auto& line : lines) EXPECT_FALSE(line.empty());
}

TEST_F(ServiceTest, TheMessageOfTheDayIsReadAsTheOperatorLeftIt) {
    {
        std::ofstream file(motd);
        for (int k = 1; k <= 25; ++k) file << (k == 3 ? "-+-" : "line " + std::to_string(k)) << "\n";
    }
    const std::string text = service->Login(kWeek, LoginPayload("alice", "secret")).text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
    EXPECT_NE(text.find("\n- + -\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\n-+-");

    std::filesystem::remove(motd);
    EXPECT_EQ(service->Login(kWeek, LoginPayload("alice", "secret")).text, "Password Correct|-+-");
}

TEST_F(ServiceTest, EverythingSurvivesReopeningTheDatabase) {
    service->Login(kWeek, LoginPayload("alice", "secret"));
    service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(900, "Al")));
    Reopen();
    EXPECT_EQ(service->Login(kWeek, LoginPayload("alice", "secret")).text.rfind("Password Correct|", 0), 0u);
    EXPECT_EQ(service->Table(kWeek, 0).text.rfind("900|Al|", 0), 0u);
}

TEST(ScoreStoreTest, ADamagedDatabaseFileIsReportedNotServed) {
    TempDir dir;
    const auto path = dir.path() / "bad.db";
    std::ofstream(path) << std::string(4096, 'x');
    std::string error;
    EXPECT_FALSE(OpenSqliteStore(path.string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(OpenSqliteStore((dir.path() / "no-such-folder" / "x.db").string(), error));
}

}  // namespace
