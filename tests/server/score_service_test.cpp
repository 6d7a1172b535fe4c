/*
 * Runs ScoreService's login, submit and table replies against the fixture's store, on SQLite or on
 * PostgreSQL as database.onPostgres() reports. It also tests the message-of-the-day text and how
 * opening a bad SQLite file fails. Payloads are built by LoginPayload and SubmissionPayload, which
 * scramble an inner credential inside an outer one. Each test checks a reply's text and status,
 * then asks the store whether anything was kept.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "protocol.h"
#include "scores/scramble.h"
#include "shell/text_fields.h"
#include "server_fixture.h"
#include "sqlite_store.h"

namespace {

using namespace server_testing;

constexpr int kWeek = 290;
// Login replies are expected to end with this text after their '|'. Its last line "-+-" is the end
// mark that the message tests below always find last.
const std::string kMotd = "Hello racers\n \nSecond / line\n-+-";

TEST_F(ServiceTest, ANewNameIsRegisteredAndReturnsWithItsPassword) {
    EXPECT_EQ(service->Login(kWeek, LoginPayload("alice", "secret")).text, "Welcome!|" + kMotd);
    EXPECT_EQ(service->Login(kWeek, LoginPayload("alice", "secret")).text, "Password Correct|" + kMotd);
    // Name lookup ignores case, so "ALICE" signs in as the account registered one line earlier.
    EXPECT_EQ(service->Login(kWeek, LoginPayload("ALICE", "secret")).text, "Password Correct|" + kMotd);
    const ServiceReply wrong = service->Login(kWeek, LoginPayload("alice", "guess"));
    EXPECT_EQ(wrong.text, "WRONG PASSWORD");
    EXPECT_EQ(wrong.status, 403);

    const auto account = store->FindAccount("alice");
    ASSERT_TRUE(account);
    // The store keeps an argon2id hash and no copy of the password text.
    EXPECT_EQ(account->passwordHash.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(account->passwordHash.find("secret"), std::string::npos);
}

TEST_F(ServiceTest, LoginsThatDoNotVerifyAreRefusedAndRegisterNothing) {
    const std::string good = LoginPayload("bobby", "secret");
    std::string flipped = good;
    // Character 10 becomes another uppercase hex digit, so the payload is still well-formed hex
    // but no longer verifies.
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
    // Every failure gets the same "WRONG PASSWORD" text, so the reply does not tell which check
    // failed.
    for (const auto& c : cases) {
        EXPECT_EQ(service->Login(kWeek, c.payload).text, "WRONG PASSWORD") << c.what;
    }
    EXPECT_FALSE(store->FindAccount("bobby"));
    // A week other than 290 is answered 404 and still registers nothing.
    EXPECT_EQ(service->Login(291, good).status, 404);
    EXPECT_FALSE(store->FindAccount("bobby"));
}

TEST_F(ServiceTest, ASubmittedRecordShowsInItsTable) {
    service->Login(kWeek, LoginPayload("alice", "secret"));
    // The name is sent with spaces around it; the table below lists it trimmed to "Al".
    EXPECT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(5000, " Al ", 1))).text, "OK");
    // Sent again (every refresh with room in the table sends it): still one record.
    EXPECT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(5000, " Al ", 1))).text, "OK");
    // The first line holds score, name, badges, timestamp, level, mode, flags and quit, in the
    // order of the Field enum further down; mode 1 sits sixth. The second line holds the 30 bests.
    // Table 0 is empty because the record went to mode 1.
    EXPECT_EQ(service->Table(kWeek, 1).text,
              "5000|Al|0|63900000000|0|1|0|0\n1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|"
              "28|29|1");
    EXPECT_EQ(service->Table(kWeek, 0).text, "");
    // The resubmission left exactly one matching record.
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
    // wordBest has 31 entries with "seven" in the seventh; dropping the last leaves 30, so only
    // the word makes the record wrong.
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
        {"29 bests", SubmissionPayload("alice", "secret", RecordText(10, "Al", 0, 1, bests29)), 400},
        {"31 bests", SubmissionPayload("alice", "secret", RecordText(10, "Al", 0, 1, bests31)), 400},
        {"a best that is a word", SubmissionPayload("alice", "secret", RecordText(10, "Al", 0, 1, wordBest)), 400},
        {"no separator", Scramble("alice|" + Scramble("alice|secret", storedKey) + "|10|Al|0|1|0|0|0|0"), 400},
        {"not scrambled", "0123", 400},
    };
    // Failed credentials give 403 and malformed records give 400; neither ever gives "OK".
    for (const auto& c : cases) {
        const ServiceReply reply = service->Submit(kWeek, c.payload);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_NE(reply.text, "OK") << c.what;
    }
    // Nothing reached table 0, the default mode, or table 1000.
    for (int table : {0, 1000}) EXPECT_EQ(service->Table(kWeek, table).text, "") << table;
}

// From the cases: names hold 4 to 24 characters and passwords 4 to 64. Names refuse codes 127,
// 133, tab and a trailing space, while a password may hold code 144. Latin-1 letters and code 160
// pass.
TEST_F(ServiceTest, LoginBoundsMatchWhatTheFormLetsThrough) {
    const struct {
        std::string name, password;
        bool kept;
    } cases[] = {
        {"abcd", "pass", true},
        {"abc", "pass", false},
        {std::string(24, 'n'), "pass", true},
        {std::string(25, 'n'), "pass", false},
        {"four", "abc", false},
        {"five", std::string(64, 'p'), true},
        {"sixx", std::string(65, 'p'), false},
        {"Ren\xE9" "e", "pass", true},        // Latin-1, as the text fields take it
        {"ctlx", "pa\x90ss", true},        // codes 127 to 159 can be typed too, and a password may hold them
        {"ctl\x85x", "pass", false},       // but the tables drop them, so a name holding one could pass for another
        {"del\x7Fx", "pass", false},
        {"nbsp\xA0x", "pass", true},
        {"tail ", "pass", false},           // the game trims the name before sending
        {"in side", "p a s s ", true},
        {"tab\tx", "pass", false},
    };
    for (const auto& c : cases) {
        const ServiceReply reply = service->Login(kWeek, LoginPayload(c.name, c.password));
        // Only a new registration answers "Welcome!|", and an account exists exactly when the case
        // expects one.
        EXPECT_EQ(reply.text.rfind("Welcome!|", 0) == 0, c.kept) << c.name << " / " << c.password;
        EXPECT_EQ(store->FindAccount(c.name).has_value(), c.kept) << c.name;
    }
}

// Every bound of a record's fields, on both sides, one field changed at a time.
TEST_F(ServiceTest, RecordFieldsAreCheckedAtBothSidesOfEachBound) {
    service->Login(kWeek, LoginPayload("alice", "secret"));
    // The first eight values double as indexes into the fields vector below; kFirstBest and
    // kLastBest instead pick the first or last of the 30 bests.
    enum Field { kScore, kName, kBadges, kTimestamp, kLevel, kMode, kFlags, kQuit, kFirstBest, kLastBest };
    const struct {
        Field field;
        std::string value;
        // The bounds shown: score 0 to 999999999999, badges 0 to 65535, timestamp 1 to
        // 400000000000, level 0 to 9, mode 0 to 99, flags 0 to 999999, quit 0 or 1, and bests 0 to
        // 2147483647. Any field that is not all digits is refused.
        bool kept;
    } cases[] = {
        {kScore, "0", true},           {kScore, "-1", false},
        {kScore, "999999999999", true}, {kScore, "1000000000000", false},
        {kBadges, "0", true},          {kBadges, "-1", false},
        {kBadges, "65535", true},      {kBadges, "65536", false},
        {kTimestamp, "1", true},       {kTimestamp, "0", false},
        {kTimestamp, "400000000000", true}, {kTimestamp, "400000000001", false},
        {kLevel, "0", true},           {kLevel, "-1", false},
        {kLevel, "9", true},           {kLevel, "10", false},
        {kMode, "0", true},            {kMode, "-1", false},
        {kMode, "99", true},           {kMode, "100", false},
        {kFlags, "0", true},           {kFlags, "-1", false},
        {kFlags, "999999", true},      {kFlags, "1000000", false},
        {kQuit, "0", true},            {kQuit, "1", true},
        {kQuit, "-1", false},          {kQuit, "2", false},
        {kFirstBest, "0", true},       {kFirstBest, "-1", false},
        {kLastBest, "2147483647", true}, {kLastBest, "2147483648", false},
        {kScore, "12x", false},        {kLevel, "", false},
    };
    for (const auto& c : cases) {
        // The baseline is a valid record, so each case changes one field only.
        std::vector<std::string> fields = {"10", "Al", "0", "63900000000", "0", "0", "0", "0"};
        std::vector<std::string> bests(30, "1");
        if (c.field == kFirstBest) bests.front() = c.value;
        else if (c.field == kLastBest) bests.back() = c.value;
        else fields[c.field] = c.value;
        std::string record;
        for (const auto& f : fields) record += f + "|";
        // This is the fixed field between the eight record fields and the bests, the one the "no
        // separator" case above leaves out.
        record += ";]*-\xA3?O27pO8%|";
        for (size_t k = 0; k < bests.size(); ++k) record += (k > 0 ? "|" : "") + bests[k];
        const ServiceReply reply = service->Submit(kWeek, SubmissionPayload("alice", "secret", record));
        EXPECT_EQ(reply.text == "OK", c.kept) << "field " << c.field << " = " << c.value << ": " << reply.text;
        EXPECT_EQ(reply.status, c.kept ? 200 : 400) << "field " << c.field << " = " << c.value;
    }
}

// What the game reads back from a table: the name field trimmed, and no
// reply at all when the text holds a web page's "<head>".
std::string NameAsTheGameReadsIt(const std::string& table) {
    // The search ignores case, so "<head>", "<HEAD>" or any mix would make the game drop the whole
    // reply.
    if (UpperCase(table).find("<HEAD>") != std::string::npos) return "(read as a web page)";
    // Fields count from 1: the first line, then its second '|' field, which is the name.
    return Trim(TextField(TextField(table, "\n", 1), "|", 2));
}

// The cases show the order of rewrites: control codes are dropped first, then "<head>" in any case
// becomes "(head)". The name is cut to 32 characters and then trimmed; 31 n's plus " x" cut to 32
// ends in a space and trims to 31 n's. A blank name is replaced by the login name.
TEST_F(ServiceTest, NamesAreRewrittenSoEveryGameReadsThemAsMeant) {
    service->Login(kWeek, LoginPayload("alice", "secret"));
    const struct {
        std::string sent, listed;
    } cases[] = {
        {"x<Head>y", "x(Head)y"},
        {"<HEAD><head>", "(HEAD)(head)"},
        {"<he\x01" "ad>", "(head)"},  // a dropped code must not leave a mark behind
        {"<hea d>", "<hea d>"},
        {"  Al  ", "Al"},
        {"   ", "alice"},  // no name: the player's login name
        {"", "alice"},
        {"Al\x85\x7F" "ex\x09", "Alex"},
        {std::string(32, 'n'), std::string(32, 'n')},
        {std::string(40, 'n'), std::string(32, 'n')},
        {std::string(31, 'n') + " x", std::string(31, 'n')},
        {"Ren\xE9" "e", "Ren\xE9" "e"},
    };
    // Each case submits under its own mode, so each table holds only that case's record.
    int mode = 0;
    for (const auto& c : cases) {
        ++mode;  // one table per case
        ASSERT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(5, c.sent, mode))).text, "OK")
            << c.sent;
        const std::string table = service->Table(kWeek, mode).text;
        EXPECT_EQ(NameAsTheGameReadsIt(table), c.listed) << c.sent;
        // Checking the raw field as well shows the name arrives already trimmed, not just trimmed
        // by the game.
        EXPECT_EQ(TextField(TextField(table, "\n", 1), "|", 2), c.listed) << c.sent;
    }
}

TEST_F(ServiceTest, NamesKeptBeforeTheRulesAreMadeSafeOnTheWayOut) {
    service->Login(kWeek, LoginPayload("alice", "secret"));
    GameRecord record;
    record.score = 9;
    record.name = "old<HeAd>name";
    record.timestamp = 63900000000;
    // AddRecord writes straight to the store without Submit's rewriting, so only the table output
    // can make this name safe.
    ASSERT_TRUE(store->AddRecord(store->FindAccount("alice")->id, kWeek, 0, record));
    EXPECT_EQ(service->Table(kWeek, 0).text.rfind("9|old(HeAd)name|", 0), 0u);
}

TEST_F(ServiceTest, NamesWithQuotesAndSqlAreKeptAsText) {
    const std::string name = "Rob'); DROP TABLE records;--";
    service->Login(kWeek, LoginPayload("alice", "secret"));
    EXPECT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(7, name))).text, "OK");
    // The name comes back as the exact text sent, and the records table still answers afterwards.
    EXPECT_EQ(service->Table(kWeek, 0).text.rfind("7|" + name + "|", 0), 0u);
}

TEST_F(ServiceTest, TablesListEachPlayersBestThirtyAtMostBestFirst) {
    // 35 players each send scores p and 100+p, with timestamps of 1000 plus the score. Only each
    // player's best is listed, and only the top 30: players 34 down to 5.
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
    // The text after the last newline is pushed too, so a trailing newline would add an empty
    // line, which the check below forbids.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[0].rfind("134|player34|", 0), 0u);
    EXPECT_EQ(lines[58].rfind("105|player5|", 0), 0u);
    for (const auto& line : lines) EXPECT_FALSE(line.empty());
}

TEST_F(ServiceTest, NoMessageLineReadsAsTheEndMark) {
    // The game trims the whole message before it cuts it into lines, so the
    // first line's spaces are gone when it compares; later lines compare as sent.
    const struct {
        std::vector<std::string> lines;
        std::string text;
    } cases[] = {
        {{"-+-", "after"}, "- + -\nafter\n-+-"},
        {{" -+-", "after"}, "- + -\nafter\n-+-"},
        {{"", "-+-  ", "after"}, " \n- + -\nafter\n-+-"},
        {{"one", " -+- "}, "one\n- + -\n-+-"},
        {{"-+-x"}, "-+-x\n-+-"},
    };
    // In every case a line that trims to "-+-" becomes "- + -", while "-+-x" is kept. An empty
    // line becomes a single space, and "\n-+-" is always added at the end.
    for (const auto& c : cases) EXPECT_EQ(MessageOfTheDayText(c.lines), c.text) << c.text;
}

TEST_F(ServiceTest, TheMessageOfTheDayIsReadAsTheOperatorLeftIt) {
    {
        std::ofstream file(motd);
        // 25 lines go to the file, the third of them the end mark itself.
        for (int k = 1; k <= 25; ++k) file << (k == 3 ? "-+-" : "line " + std::to_string(k)) << "\n";
    }
    const std::string text = service->Login(kWeek, LoginPayload("alice", "secret")).text;
    // 19 line breaks from a 25-line file: only part of the file is sent, and the text still closes
    // with the end mark.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
    EXPECT_NE(text.find("\n- + -\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\n-+-");

    // With no file, the reply carries only the end mark after its '|'.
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

// A bests column damaged by hand reads its unreadable values as 0; the table is still served.
TEST_F(ServiceTest, ADamagedBestsColumnStillServesItsTable) {
    if (database.onPostgres()) GTEST_SKIP() << "edits the SQLite file by hand";
    service->Login(kWeek, LoginPayload("alice", "secret"));
    service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(900, "Al")));
    // The store is released first, so that only the direct sqlite3 connection is open on the file
    // while it is edited.
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.address().c_str(), &db), SQLITE_OK);
    // Every bests column is set to "x|7|". Reading it gives best[1] = 0 for the "x", best[2] = 7,
    // and 0 for the missing values up to best[30].
    EXPECT_EQ(sqlite3_exec(db, "UPDATE records SET bests = 'x|7|'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    Reopen();
    const std::vector<GameRecord> top = store->TopRecords(kWeek, 0, 30);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].best[1], 0);
    EXPECT_EQ(top[0].best[2], 7);
    EXPECT_EQ(top[0].best[30], 0);
    EXPECT_EQ(service->Table(kWeek, 0).text.rfind("900|Al|", 0), 0u);
}

TEST(ScoreStoreTest, ADamagedDatabaseFileIsReportedNotServed) {
    TempDir dir;
    const auto path = dir.path() / "bad.db";
    // 4096 bytes of 'x' are not an SQLite file. Opening must fail with an error text instead of
    // giving a store.
    std::ofstream(path) << std::string(4096, 'x');
    std::string error;
    EXPECT_FALSE(OpenSqliteStore(path.string(), error));
    EXPECT_FALSE(error.empty());
    // A path inside a folder that does not exist also fails to open.
    EXPECT_FALSE(OpenSqliteStore((dir.path() / "no-such-folder" / "x.db").string(), error));
}

}  // namespace
