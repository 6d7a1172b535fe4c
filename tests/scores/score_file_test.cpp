/*
 * Tests the local score file "nuscores.dat" by writing it raw or through SaveScores, reading it
 * with LoadScores, and checking the globals localScores, playerName, loginName and loginPassword.
 * The file, as these tests build it, is a scrambled login line "name|password" followed by one
 * scrambled record line per record, separated by CRLF or LF. Each test starts and ends with
 * ResetScores, so global state never carries from one test to the next. The tests cover an exact
 * round trip, field parsing, load order, damaged or unreadable files, failed saves, and
 * RecordGame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/score_popups.h"
#include "platform/system.h"
#include "platform/testing/harness.h"
#include "scores/dates.h"
#include "scores/record_line.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "support/temp_folder.h"

namespace {

class ScoreFileTest : public ::testing::Test {
protected:
    // The scramble key is built before the test body, because LoginLine and every Scramble call in
    // the tests depend on it.
    void SetUp() override {
        ResetScores();
        BuildScrambleKey();
    }
    void TearDown() override { ResetScores(); }

    static Scores Record(int64_t score, int64_t timestamp, const std::string& name) {
        Scores r;
        r.Score = score;
        r.Timestamp = timestamp;
        r.Name = name;
        return r;
    }
    // Binary mode keeps the bytes exactly as given, so CRLF, LF, NUL and high bytes reach
    // LoadScores unchanged.
    static void WriteRaw(const std::string& bytes) {
        std::ofstream("nuscores.dat", std::ios::binary) << bytes;
    }
    static std::string ReadRaw() {
        std::ifstream in("nuscores.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // This scrambles with storedKey; the empty-list test shows it loads as login "me" with
    // password "pw".
    static std::string LoginLine() { return Scramble("me|pw", storedKey); }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Scores& r : localScores) names.push_back(r.Name);
        return names;
    }

    // Built before each test and destroyed after TearDown, so each test's file lives only in its
    // own folder.
    testing_support::TempFolder folder;
};

TEST_F(ScoreFileTest, RecordComesBackWithEveryFieldEqual) {
    Scores r = Record(5000, TimestampOf(2012, 2, 13, 14, 5, 9), "Wren Fan");
    r.Badges = 5;
    r.Level = 3;
    r.GameMode = 2;
    r.GameFlags = 7;
    r.Quit = 1;
    for (int k = 1; k <= 30; ++k) r.Best[static_cast<size_t>(k)] = k * 1000 + 7;
    localScores = {r};
    loginName = "heron";
    loginPassword = "secret";
    SaveScores();

    // Clearing the globals first means every value checked below can only have come from the file.
    ResetScores();
    LoadScores();
    ASSERT_EQ(localScores.size(), 1u);
    const Scores& back = localScores.front();
    EXPECT_EQ(back.Score, r.Score);
    EXPECT_EQ(back.Timestamp, r.Timestamp);
    EXPECT_EQ(back.Badges, r.Badges);
    EXPECT_EQ(back.Name, r.Name);
    EXPECT_EQ(back.Best, r.Best);
    EXPECT_EQ(back.Level, r.Level);
    EXPECT_EQ(back.GameMode, r.GameMode);
    EXPECT_EQ(back.GameFlags, r.GameFlags);
    EXPECT_EQ(back.Quit, r.Quit);
    EXPECT_EQ(playerName, "Wren Fan");
    EXPECT_EQ(loginName, "heron");
    EXPECT_EQ(loginPassword, "secret");
}

TEST_F(ScoreFileTest, RecordLineHasItsSeparatorAsOneByte) {
    Scores r = Record(-12, 99, "Al");
    r.Best[30] = 1;
    EXPECT_EQ(kRecordSeparator.size(), 13u);
    EXPECT_EQ(static_cast<unsigned char>(kRecordSeparator[4]), 163);
    // Field order is Score, Name, Badges, Timestamp, Level, GameMode, GameFlags, Quit, then the
    // separator, then Best[1] to Best[30]; here only Best[30] is 1.
    EXPECT_EQ(RecordLineText(r),
              "-12|Al|0|99|0|0|0|0" + kRecordSeparator + "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1");
}

TEST_F(ScoreFileTest, NegativeCountsLoadAsAbsoluteValuesButScoreKeepsItsSign) {
    const std::string plain = "-300|  Neg  |-5|77|-2|-1|-4|-1" + kRecordSeparator + "-9|8|-2147483648";
    WriteRaw(LoginLine() + "\r\n" + Scramble(plain) + "\r\n");
    LoadScores();
    ASSERT_EQ(localScores.size(), 1u);
    const Scores& r = localScores.front();
    EXPECT_EQ(r.Score, -300);
    EXPECT_EQ(r.Name, "Neg");
    EXPECT_EQ(r.Badges, 5);
    EXPECT_EQ(r.Level, 2);
    EXPECT_EQ(r.GameMode, 1);
    EXPECT_EQ(r.GameFlags, 4);
    EXPECT_EQ(r.Quit, 1);
    EXPECT_EQ(r.Best[1], 9);
    EXPECT_EQ(r.Best[2], 8);
    EXPECT_EQ(r.Best[3], 2147483647);
    EXPECT_EQ(r.Best[4], 0);
}

TEST_F(ScoreFileTest, LoadsNewestFirstWhateverTheLineOrder) {
    // A (older) written after B, and two records of the same second in file order.
    const std::string lines[] = {
        RecordLineText(Record(1, 100, "A")),
        RecordLineText(Record(2, 300, "B")),
        RecordLineText(Record(3, 200, "C1")),
        RecordLineText(Record(4, 200, "C2")),
    };
    // Timestamps 100, 300, 200, 200 in file order; the load sorts them to B(300), C1, C2, A. C1
    // and C2 share a second and keep their file order.
    WriteRaw(LoginLine() + "\r\n" + Scramble(lines[0]) + "\r\n" + Scramble(lines[1]) + "\r\n" +
             Scramble(lines[2]) + "\r\n" + Scramble(lines[3]) + "\r\n");
    LoadScores();
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C1", "C2", "A"}));
    // The name of the first record in the file, not the newest.
    EXPECT_EQ(playerName, "A");
}

TEST_F(ScoreFileTest, FileOfOnlyTheLoginLineGivesAnEmptyList) {
    localScores = {Record(1, 1, "old")};
    WriteRaw(LoginLine() + "\r\n");
    // The file replaces the earlier list even when it holds no records, and with no record
    // playerName falls back to "Player".
    LoadScores();
    EXPECT_TRUE(localScores.empty());
    EXPECT_EQ(loginName, "me");
    EXPECT_EQ(loginPassword, "pw");
    EXPECT_EQ(playerName, "Player");
}

TEST_F(ScoreFileTest, MissingFileKeepsEverything) {
    localScores = {Record(1, 1, "kept")};
    playerName = "Someone";
    // A missing file changes nothing: both the list and the name survive.
    LoadScores();
    EXPECT_EQ(localScores.size(), 1u);
    EXPECT_EQ(playerName, "Someone");
}

// The name-entry screen refuses "|"; this shows why: a name holding one
// shifts the fields that follow it.
TEST_F(ScoreFileTest, NameHoldingABarShiftsTheLaterFields) {
    Scores r = Record(10, 5000, "a|b");
    r.Badges = 3;
    localScores = {r};
    SaveScores();
    LoadScores();
    ASSERT_EQ(localScores.size(), 1u);
    // The split gives "a" as the name, and "b" reaches the Badges field, which loads as 0. The
    // real badge value 3 then lands in Timestamp.
    EXPECT_EQ(localScores.front().Name, "a");
    EXPECT_EQ(localScores.front().Badges, 0);  // read from "b"
    EXPECT_EQ(localScores.front().Timestamp, 3);
}

TEST_F(ScoreFileTest, DamagedFilesKeepEveryRecordThatVerifies) {
    const std::string good1 = Scramble(RecordLineText(Record(111, 20, "Good1")));
    const std::string good2 = Scramble(RecordLineText(Record(222, 10, "Good2")));
    std::string edited = good2;
    // Flipping one character of a scrambled line must make that line fail verification, so only
    // that record is lost.
    edited[10] = edited[10] == '0' ? '1' : '0';
    std::string lower = good1;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The length is given explicitly because the literal holds a NUL byte that would otherwise end
    // the string.
    const std::string binary("\x01\xff\x00\x80 junk|\x7f", 10);
    const std::string cases[] = {
        "",                                                     // empty file
        LoginLine() + "\r\n" + good1 + "\r\n" + good2.substr(0, 31),  // truncated mid-line
        "garbage\r\n" + good1 + "\r\n" + binary + "\r\n" + good2 + "\r\n",
        LoginLine() + "\r\n" + edited + "\r\n" + good1 + "\r\n" + lower + "\r\n" + good2,
        LoginLine() + "\n" + std::string(100000, '7') + "\n" + good1 + "\n" +
            std::string(100000, '|') + "\n" + good2 + "\n" + std::string(100001, 'A'),
        // Lines of two characters or fewer are too short to be scrambled and
        // are read as they stand: "1|" and "|" are nameless records of time 0.
        LoginLine() + "\r\n1|\r\n|\r\n" + good1 + "\r\n" + good2 + "\r\nX",
    };
    // Good1 (time 20) is newer than Good2 (time 10), so it comes first. The two nameless time-0
    // records from case 5 sort after both.
    const std::vector<std::vector<std::string>> expected = {
        {}, {"Good1"}, {"Good1", "Good2"}, {"Good1", "Good2"}, {"Good1", "Good2"}, {"Good1", "Good2", "", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ResetScores();
        WriteRaw(cases[i]);
        LoadScores();
        EXPECT_EQ(Names(), expected[i]) << "case " << i;

        // The next save writes a clean file of the same records.
        SaveScores();
        const std::string written = ReadRaw();
        // Whatever the damage, the rewritten file holds only uppercase hex digits and line breaks.
        EXPECT_EQ(written.find_first_not_of("0123456789ABCDEF\r\n"), std::string::npos) << "case " << i;
        ResetScores();
        LoadScores();
        EXPECT_EQ(Names(), expected[i]) << "case " << i << " after saving";
    }
}

TEST_F(ScoreFileTest, UnreadableFileGivesAnEmptyTableAndIsNotOverwritten) {
    // A directory where the file should be makes the load fail. The table is emptied, and the
    // record "before" is gone.
    std::filesystem::create_directory("nuscores.dat");
    localScores = {Record(1, 1, "before")};
    LoadScores();
    EXPECT_TRUE(localScores.empty());
    // Even after a new game, the failed load keeps SaveScores from replacing the directory.
    RecordGame(0);
    SaveScores();
    EXPECT_TRUE(std::filesystem::is_directory("nuscores.dat"));
}

TEST_F(ScoreFileTest, FailedSaveLeavesTheOldFile) {
    // The load runs while no file exists, so the save below is attempted.
    LoadScores();  // no file yet
    std::filesystem::create_directory("nuscores.dat");
    std::ofstream("nuscores.dat/keep") << "x";
    localScores = {Record(1, 1, "new")};
    SaveScores();
    EXPECT_TRUE(std::filesystem::exists("nuscores.dat/keep"));
    // The failed save leaves the directory's contents in place, and no temporary file next to it.
    EXPECT_FALSE(std::filesystem::exists("nuscores.dat.tmp"));
}

TEST_F(ScoreFileTest, RecordGameMakesTheNewestRecordFromTheGamesValues) {
    platform::harness::SetFixedDateTime({2012, 2, 13, 14, 5, 9});
    localScores = {Record(9, TimestampOf(2012, 2, 13, 14, 5, 8), "earlier")};
    ScoreTotal = 4321;
    badgeMask = 6;
    bestValues[1] = 11;
    bestValues[30] = 1;
    playerName = "Wren";
    currentGameMode = 2;
    // The argument 1 becomes Quit. The time comes from the fixed clock, one second after the
    // earlier record, so the new record sorts to the front.
    RecordGame(1);
    ASSERT_EQ(localScores.size(), 2u);
    const Scores& r = localScores.front();
    EXPECT_EQ(r.Score, 4321);
    EXPECT_EQ(r.Timestamp, TimestampOf(2012, 2, 13, 14, 5, 9));
    EXPECT_EQ(r.Badges, 6);
    EXPECT_EQ(r.Name, "Wren");
    EXPECT_EQ(r.Best[1], 11);
    EXPECT_EQ(r.Best[30], 1);
    EXPECT_EQ(r.GameMode, 2);
    EXPECT_EQ(r.Quit, 1);
    // The total and the clock are put back so that later tests see zero and the real time.
    ScoreTotal = 0;
    platform::harness::UseRealDateTime();
}

// Every display setup loads the assets again; the games of this run must stay.
TEST_F(ScoreFileTest, ReloadingAfterADisplaySetupKeepsTheGamesOfThisRun) {
    WriteRaw(LoginLine() + "\r\n" + Scramble(RecordLineText(Record(1, 1, "saved"))) + "\r\n");
    LoadScores();
    RecordGame(0);
    // The second load must merge with this run's game rather than replace it: 1 saved record plus
    // 1 new one gives 2.
    LoadScores();
    EXPECT_EQ(localScores.size(), 2u);
}

TEST_F(ScoreFileTest, CompareOrdersNewestFirst) {
    const Scores older = Record(0, 10, ""), newer = Record(0, 20, "");
    EXPECT_LT(newer.Compare(&older), 0);
    EXPECT_GT(older.Compare(&newer), 0);
    EXPECT_EQ(older.Compare(&older), 0);
    // A null comparand counts as older, giving 1.
    EXPECT_EQ(older.Compare(nullptr), 1);
}

}  // namespace
