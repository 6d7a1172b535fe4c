// Verified tables: the score server steps every submitted replay with the
// game's own rules and, under --verified-only, lists a record only once its
// replay reproduced it. The replays are made here from a scripted player and
// stepped once to learn the record an honest game of it would submit.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "game_replay_check.h"
#include "protocol.h"
#include "replay_verifier.h"
#include "server_fixture.h"
#include "support/honest_replays.h"
#include "support/loopback_exchange.h"

namespace {

using namespace server_testing;

constexpr int kWeek = 290;
constexpr int64_t kWhen = 63900000000;

// The checker is built on the first call only, as a function-local static. A failure is reported
// inside the lambda and the empty checker is still returned. Each test's SetUp then asserts on it.
const ReplayChecker& GameChecker() {
    static const ReplayChecker checker = [] {
        std::string error;
        ReplayChecker made = MakeGameReplayChecker(HERON_DATA_DIR, error);
        EXPECT_TRUE(made) << error;
        return made;
    }();
    return checker;
}

using honest_replays::HonestGame;
using honest_replays::RecordTextOf;

// One honest game per path, played down to the floor.
const HonestGame& Honest(int path) {
    static const std::vector<HonestGame> games = [] {
        std::vector<HonestGame> played;
        const ReplayChecker& step = GameChecker();  // plugs the game in, which names the replays
        for (int p = 0; p < 3; ++p) {
            // Three honest games are played once and shared by every test: paths 0, 1 and 2, in
            // that order. Honest(path) indexes this vector, so only those three paths are valid.
            played.push_back(honest_replays::PlayHonestly(step, honest_replays::SweepingGame(p, 4 * 3600), "wren", kWhen));
            EXPECT_EQ(played.back().record.quit, 0) << "the sweeper reaches the floor on path " << p;
        }
        return played;
    }();
    return games[size_t(path)];
}

class VerifiedTablesTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ASSERT_TRUE(GameChecker());
        // The checker is asserted before StartAfresh, so no test runs its replays against a
        // checker that failed to load.
        StartAfresh();
    }
    // An empty database with the accounts alice and bobby, checked replays and verified tables.
    void StartAfresh() {
        // The verifier goes first because it was built on *store. The store is closed before
        // Recreate, so nothing is open on the database being emptied.
        verifier.reset();
        service.reset();
        store.reset();
        database.Recreate();
        Reopen();
        verifier = std::make_unique<ReplayVerifier>(*store, GameChecker(), 16);
        service->UseReplays(verifier.get(), true);
        // The first login of a name registers it, so these two calls create the accounts alice and
        // bobby.
        service->Login(kWeek, LoginPayload("alice", "secret"));
        service->Login(kWeek, LoginPayload("bobby", "secret"));
    }
    // The submission, then its replay, as the game sends them; the answer to the replay.
    ServiceReply Send(const std::string& who, const GameRecord& record, const std::string& replay) {
        const std::string payload = SubmissionPayload(who, "secret", RecordTextOf(record));
        service->Submit(kWeek, payload);
        const ServiceReply reply = service->SubmitReplay(kWeek, payload, replay);
        // Checks run in the background, so waiting here lets callers read counts and tables that
        // reflect this replay's finished check.
        verifier->WaitIdle();
        return reply;
    }
    std::string Table(int table) { return service->Table(kWeek, table).text; }

    std::unique_ptr<ReplayVerifier> verifier;
};

// The same honest game sent twice is checked and kept both times, yet the store holds one record.
// ListedReplay with table 0 and rank 1 returns the exact bytes sent. Rank 2, and rank 1 on table
// 1, answer 404.
TEST_F(VerifiedTablesTest, AnHonestGameIsListedWithItsReplayAndSendingItAgainChangesNothing) {
    const HonestGame& game = Honest(0);
    ASSERT_GT(game.record.score, 0);
    EXPECT_EQ(Send("alice", game.record, game.bytes).text, "QUEUED");
    EXPECT_EQ(Table(0).rfind(std::to_string(game.record.score) + "|wren|", 0), 0u) << Table(0);
    EXPECT_EQ(Send("alice", game.record, game.bytes).text, "QUEUED");
    EXPECT_EQ(store->CountRecords(kWeek, 0, game.record.score, "wren"), 1);
    EXPECT_EQ(verifier->counts().kept, 2u);

    const ServiceReply served = service->ListedReplay(kWeek, 0, 1);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.text, game.bytes);
    EXPECT_EQ(service->ListedReplay(kWeek, 0, 2).status, 404);
    EXPECT_EQ(service->ListedReplay(kWeek, 1, 1).status, 404);
}

TEST_F(VerifiedTablesTest, RecordsTheirReplaysDoNotProveStayOutOfTheTable) {
    const HonestGame& game = Honest(0);
    // changed copies the honest record and edits the copy. replayed edits the decoded replay and
    // encodes it again.
    const auto changed = [&](auto change) {
        GameRecord record = game.record;
        change(record);
        return record;
    };
    const auto replayed = [&](auto change) {
        Replay replay = game.replay;
        change(replay);
        return EncodeReplay(replay);
    };
    std::string damaged = game.bytes;
    // One bit is flipped in the middle byte, leaving the length unchanged.
    damaged[damaged.size() / 2] ^= 0x20;
    Replay hourLong = game.replay;
    // This replay has kReplayMaxFrames + 1 frames, one more than the maximum.
    hourLong.frames.assign(kReplayMaxFrames + 1, 0);
    const struct {
        const char* what;
        GameRecord record;
        std::string replay;  // "" sends none
    } cases[] = {
        {"no replay", game.record, ""},
        {"another path's replay",
         changed([&](GameRecord& r) { r.score = Honest(1).record.score; r.best = Honest(1).record.best; }),
         Honest(1).bytes},
        {"a record with a higher score than its replay", changed([](GameRecord& r) { r.score += 10; }), game.bytes},
        {"a replay that claims a score its input does not reach", changed([](GameRecord& r) { r.score += 10; }),
         replayed([](Replay& r) { r.score += 10; })},
        {"a damaged replay", game.record, damaged},
        {"a replay cut short", game.record, game.bytes.substr(0, game.bytes.size() - 7)},
        {"a replay longer than an hour", game.record, EncodeReplay(hourLong)},
        {"a replay past the upload limit", game.record, game.bytes + std::string(kLongestReplayUpload, '\0')},
        {"another game's replay", game.record, replayed([](Replay& r) { r.game = "Another Game"; })},
        {"input past the game's end", game.record, replayed([](Replay& r) { r.frames.push_back(0); })},
        {"a finished game sent as quit", changed([](GameRecord& r) { r.quit = 1; }), game.bytes},
        {"best values the game did not give", changed([](GameRecord& r) { r.best[5] += 1; }), game.bytes},
        {"badges the game did not give", changed([](GameRecord& r) { r.badges = 1; }), game.bytes},
        {"a replay on another table", changed([](GameRecord& r) { r.level = 1; }), game.bytes},
    };
    // Every case gets a fresh database. The plain submission is always answered "OK", yet nothing
    // is kept and tables 0, 1 and 100 stay empty. Once verified-only is switched off, the record
    // appears in its own table, so it was stored and only held back from the verified tables.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        const std::string payload = SubmissionPayload("alice", "secret", RecordTextOf(c.record));
        EXPECT_EQ(service->Submit(kWeek, payload).text, "OK");
        if (!c.replay.empty()) service->SubmitReplay(kWeek, payload, c.replay);
        verifier->WaitIdle();
        EXPECT_EQ(verifier->counts().kept, 0u);
        for (int table : {0, 1, 100}) EXPECT_EQ(Table(table), "") << "table " << table;
        EXPECT_EQ(service->ListedReplay(kWeek, TableNumberOf(c.record), 1).status, 404);
        // Without --verified-only the tables behave as they always did.
        service->UseReplays(verifier.get(), false);
        EXPECT_EQ(Table(TableNumberOf(c.record)).rfind(std::to_string(c.record.score) + "|wren|", 0), 0u);
    }
}

// Alice's game is sent first and kept. Bobby then sends its replay for his own record, and again
// for hers through his account. Both count as taken. The table lists the name wren once, shows no
// bobby, and has one line.
TEST_F(VerifiedTablesTest, AReplayProvesOneRecordOnlySoAnotherAccountCannotTakeIt) {
    const HonestGame& game = Honest(2);
    Send("alice", game.record, game.bytes);
    // Bobby read alice's replay off the server and sends it for a record of his own, and for hers.
    GameRecord hers = game.record;
    GameRecord his = game.record;
    his.name = "bobby";
    // A minute later makes his record distinct from hers while leaving the score and game
    // unchanged.
    his.timestamp += 60;
    Send("bobby", his, game.bytes);
    Send("bobby", hers, game.bytes);
    EXPECT_EQ(verifier->counts().taken, 2u);
    const std::string table = Table(2);
    EXPECT_EQ(table.rfind(std::to_string(game.record.score) + "|wren|", 0), 0u) << table;
    EXPECT_EQ(table.find("bobby"), std::string::npos) << table;
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1) << "one record, two lines";
    // A wrong password is refused before any check.
    EXPECT_EQ(service->SubmitReplay(kWeek, SubmissionPayload("alice", "guess", RecordTextOf(hers)), game.bytes).status,
              403);
}

// The replay's bytes with its input runs written otherwise than the game
// writes them, the rest as EncodeReplay makes it: every count padded with a
// group that adds nothing, or every run of more than one frame split in two.
enum class Runs { Padded, Split };
// The body is rebuilt field by field. Strings get a one-byte length. Numbers are written as four
// little-endian bytes. Each run is a little-endian 16-bit input word followed by its count in
// 7-bit groups, low group first. Split writes plain groups, so a count of 300 becomes 0xAC 0x02.
// Padded always writes two groups, so 5 becomes 0x85 0x00 and 200 becomes 0xC8 0x01.
std::string EncodeWithRuns(const Replay& replay, Runs runs) {
    const std::string plain = EncodeReplay(replay);
    std::string body;
    const auto putShort = [&](const std::string& text) {
        body += char(text.size());
        body += text;
    };
    const auto putU32 = [](std::string& out, uint32_t v) {
        for (int k = 0; k < 4; ++k) out += char((v >> (8 * k)) & 0xFF);
    };
    putShort(replay.game);
    putShort(replay.version);
    body += char(replay.conditions.size());
    for (const auto& [key, value] : replay.conditions) {
        putShort(key);
        putShort(value);
    }
    putU32(body, uint32_t(replay.score));
    putU32(body, uint32_t(replay.frames.size()));
    const auto putRun = [&](uint16_t word, uint32_t count) {
        body += char(word & 0xFF);
        body += char(word >> 8);
        if (runs == Runs::Padded) {
            body += char(0x80 | (count & 0x7F));
            body += char(count >> 7);  // short runs: the second group is the rest, often nothing
        } else {
            for (; count >= 0x80; count >>= 7) body += char(0x80 | (count & 0x7F));
            body += char(count);
        }
    };
    // A run is a stretch of equal consecutive frames. Frames 0,0,0,2 give the runs (0,3) and
    // (2,1). Split writes them as (0,1), (0,2), (2,1).
    for (size_t start = 0; start < replay.frames.size();) {
        size_t end = start + 1;
        while (end < replay.frames.size() && replay.frames[end] == replay.frames[start]) ++end;
        const uint32_t count = uint32_t(end - start);
        if (runs == Runs::Split && count > 1) {
            putRun(replay.frames[start], 1);
            putRun(replay.frames[start], count - 1);
        } else {
            putRun(replay.frames[start], count);
        }
        start = end;
    }
    // The header is the first five bytes of the plain encoding, then the new body's length, then
    // the body. A CRC-32 over all of that is appended last, so the checksum matches the rewritten
    // runs.
    std::string bytes = plain.substr(0, 5);  // the mark and the format, as the game writes them
    putU32(bytes, uint32_t(body.size()));
    bytes += body;
    putU32(bytes, uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()))));
    return bytes;
}

// Copies that differ from alice's kept game only in bytes the rules do not act on are recognised
// as her game. Each one is taken and the kept count stays at 1. A real game of bobby's with the
// same score is then kept. It is listed after hers, because the server received hers first, even
// though his record's time is earlier.
TEST_F(VerifiedTablesTest, EditedCopiesOfAKeptGameAreTakenAndTheFirstReceivedRanksFirstOnATie) {
    const HonestGame& game = Honest(0);
    ASSERT_EQ(Send("alice", game.record, game.bytes).text, "QUEUED");
    const Replay& kept = game.replay;
    const auto edited = [&](auto change) {
        Replay replay = kept;
        change(replay);
        return EncodeReplay(replay);
    };
    // The bird leaves the perch at frame 10 and lands within the last 281 frames.
    const size_t lastFrame = kept.frames.size() - 1;
    const struct {
        const char* what;
        std::string bytes;
        bool finished = true;  // false: the record says the game was quit
    } copies[] = {
        {"another version", edited([](Replay& r) { r.version = "9.9.9"; })},
        {"an extra condition", edited([](Replay& r) { r.conditions.emplace_back("colour", "blue"); })},
        {"a repeated condition", edited([](Replay& r) { r.conditions.push_back(r.conditions.front()); })},
        {"padded run lengths", EncodeWithRuns(kept, Runs::Padded)},
        {"split runs", EncodeWithRuns(kept, Runs::Split)},
        {"an input bit the rules never read", edited([](Replay& r) { for (auto& w : r.frames) w |= 0x100; })},
        {"steering held on the perch", edited([](Replay& r) { for (size_t k = 0; k < 9; ++k) r.frames[k] |= 2; })},
        {"dive held while diving and after landing",
         edited([&](Replay& r) { for (size_t k = 30; k <= lastFrame; ++k) r.frames[k] |= 1; })},
        {"a frame cut off the end", edited([](Replay& r) { r.frames.pop_back(); }), false},
    };
    GameRecord his = game.record;
    his.name = "bobby";
    his.timestamp -= 3600;  // he claims to have played it first
    uint64_t taken = 0;
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.what);
        ASSERT_NE(copy.bytes, game.bytes);
        GameRecord record = his;
        // Only the last copy ends one frame short of the finish, so its record must say the game
        // was quit to match.
        record.quit = copy.finished ? 0 : 1;
        // Each copy's timestamp is one second earlier than the one before: first his time minus 1,
        // then minus 2, and so on. This gives every copy a record of its own, and taken is
        // expected to equal this running count.
        record.timestamp -= int64_t(++taken);  // a record of its own each time
        EXPECT_EQ(Send("bobby", record, copy.bytes).text, "QUEUED");
        EXPECT_EQ(verifier->counts().taken, taken) << "the same game as alice's";
        EXPECT_EQ(verifier->counts().kept, 1u);
    }
    // A game of his own with the same score: he dives one turn of the power bar later.
    Replay later = kept;
    later.frames.insert(later.frames.begin(), 24, 0);
    // The shifted game is stepped directly first, to confirm it reaches the same score before it
    // is sent as bobby's own.
    const ReplayRun run = GameChecker()(EncodeReplay(later));
    ASSERT_EQ(run.score, game.record.score) << "the bar comes round to the same power";
    EXPECT_EQ(Send("bobby", his, EncodeReplay(later)).text, "QUEUED");
    EXPECT_EQ(verifier->counts().kept, 2u);
    const std::string table = Table(0);
    // Both names must appear, and the position of wren's line must come before bobby's.
    const size_t alice = table.find("|wren|"), bobby = table.find("|bobby|");
    ASSERT_NE(bobby, std::string::npos) << table;
    EXPECT_LT(alice, bobby) << "the server received alice's first, whatever his record says\n" << table;
}

TEST_F(VerifiedTablesTest, OnlyWorldsTheGameMakesAreCheckedAndTheTableSaysWhichSize) {
    const auto at = [](int width, int height) {
        Replay replay = honest_replays::SweepingGame(0, 4 * 3600);
        // The conditions are replaced as a whole: path 0 plus the world size under test.
        replay.conditions = {{"path", "0"}, {"virtualWidth", std::to_string(width)}, {"virtualHeight", std::to_string(height)}};
        return replay;
    };
    // A world narrower than any display puts every target in the bird's way.
    for (const auto& [width, height] : {std::pair{460, 960}, {1280, 900}, {1024, 768}, {16384, 16384}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const ReplayRun run = GameChecker()(EncodeReplay(at(width, height)));
        EXPECT_FALSE(run.readable);
        Replay replay = at(width, height);
        replay.score = 100;
        GameRecord record;
        record.score = 100;
        record.name = "wren";
        record.timestamp = kWhen;
        Send("alice", record, EncodeReplay(replay));
        EXPECT_EQ(verifier->counts().kept, 0u);
        EXPECT_EQ(Table(0), "");
    }
    // A 1600x900 world is accepted. Its record is kept, and the first table line ends with that
    // size.
    const HonestGame wide = honest_replays::PlayHonestly(GameChecker(), at(1600, 900), "wren", kWhen);
    ASSERT_GT(wide.record.score, 0);
    Send("alice", wide.record, wide.bytes);
    const std::string table = Table(0);
    const std::string firstLine = table.substr(0, table.find('\n'));
    EXPECT_EQ(firstLine.substr(firstLine.rfind('|')), "|1600x900") << table;
}

// For each forgery a plain record with the honest game's time and score but other fields changed
// is submitted first. The honest record and replay come after it. The check is then refused once,
// nothing is kept, table 1 stays empty and no replay is served.
TEST_F(VerifiedTablesTest, AForgedPlainRecordIsNeverListedBesideAVerifiedReplay) {
    const HonestGame& game = Honest(1);
    // The same time and score as the honest game, with other fields forged.
    const struct {
        const char* what;
        void (*forge)(GameRecord&);
    } forgeries[] = {
        {"every field at its most",
         [](GameRecord& r) {
             r.badges = 65535;
             for (size_t k = 1; k <= 30; ++k) r.best[k] = 2000000000;
         }},
        {"only the badges", [](GameRecord& r) { r.badges ^= 1; }},
        {"only the last best value", [](GameRecord& r) { r.best[30] += 1; }},
    };
    for (const auto& f : forgeries) {
        SCOPED_TRACE(f.what);
        StartAfresh();
        GameRecord forged = game.record;
        f.forge(forged);
        EXPECT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordTextOf(forged))).text, "OK");
        Send("alice", game.record, game.bytes);
        EXPECT_EQ(verifier->counts().kept, 0u);
        EXPECT_EQ(verifier->counts().refused, 1u);
        EXPECT_EQ(Table(1), "");
        EXPECT_EQ(service->ListedReplay(kWeek, 1, 1).status, 404);
    }
}

// A checker that holds every check until the test lets it go.
class HeldChecks {
public:
    // Every check blocks on the shared future until Release sets the promise, then returns a
    // default ReplayRun. The lambda holds this, so HeldChecks must outlive every check. In the
    // test, held is declared before verifier, so it is destroyed after it.
    ReplayChecker Checker() {
        return [this](const std::string&) {
            gate_.wait();
            return ReplayRun{};
        };
    }
    void Release() { open_.set_value(); }

private:
    std::promise<void> open_;
    // gate_ is initialised from open_, which is declared above it. Members are initialised in
    // declaration order, so this order is required.
    std::shared_future<void> gate_ = open_.get_future().share();
};

// Four replays are sent while the first check is held. The first is accepted with 202 and at least
// one is refused with 503. Logins and table reads still answer 200 meanwhile. After Release and
// WaitIdle, a new replay is accepted again.
TEST_F(ServiceTest, AFullCheckQueueRefusesReplaysWhileTablesAndLoginsAreAnswered) {
    HeldChecks held;
    ReplayVerifier verifier(*store, held.Checker(), 2);
    service->UseReplays(&verifier, true);
    service->Login(kWeek, LoginPayload("alice", "secret"));
    const std::string payload = SubmissionPayload("alice", "secret", RecordText(100, "Al"));
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i) statuses.push_back(service->SubmitReplay(kWeek, payload, "RPLY").status);
    // One check runs (held), two wait, the fourth finds the queue full.
    int busy = 0;
    for (int status : statuses) busy += status == 503;
    EXPECT_GE(busy, 1);
    EXPECT_EQ(statuses.front(), 202);
    EXPECT_EQ(service->Login(kWeek, LoginPayload("alice", "secret")).status, 200);
    EXPECT_EQ(service->Table(kWeek, 0).status, 200);
    held.Release();
    verifier.WaitIdle();
    EXPECT_EQ(service->SubmitReplay(kWeek, payload, "RPLY").status, 202);
    verifier.WaitIdle();
}

// With no verifier set, a replay for the current week gets 503. Another week gets 404, and an
// empty replay gets 400.
TEST_F(ServiceTest, AServerThatChecksNoReplaysRefusesThem) {
    service->Login(kWeek, LoginPayload("alice", "secret"));
    const std::string payload = SubmissionPayload("alice", "secret", RecordText(100, "Al"));
    EXPECT_EQ(service->SubmitReplay(kWeek, payload, "RPLY").status, 503);
    EXPECT_EQ(service->SubmitReplay(kWeek + 1, payload, "RPLY").status, 404);
    EXPECT_EQ(service->SubmitReplay(kWeek, payload, "").status, 400);
}

TEST_F(ServiceTest, ADatabaseFromBeforeReplaysOpensWithItsRecordsUnverified) {
    // A SQLite file kept by an older server; PostgreSQL stores began with the replays table.
    if (database.onPostgres()) GTEST_SKIP() << "an older server's SQLite file";
    service->Login(kWeek, LoginPayload("alice", "secret"));
    ASSERT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(4242, "Al"))).text, "OK");
    // The store is closed first, so SQLite edits the file with no other connection open on it.
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "scores.db").string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE replays", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    Reopen();
    // The reopened store has the old record but no verified records. Since verified-only was never
    // set, the table still lists it.
    EXPECT_EQ(store->TopRecords(kWeek, 0, 30).size(), 1u);
    EXPECT_TRUE(store->TopVerifiedRecords(kWeek, 0, 30).empty());
    EXPECT_EQ(service->Table(kWeek, 0).text.rfind("4242|Al|", 0), 0u);
}

TEST_F(VerifiedTablesTest, ADatabaseFromBeforeSizesWereKeptOpensAndListsSizesFromThenOn) {
    if (database.onPostgres()) GTEST_SKIP() << "an older server's SQLite file";
    const HonestGame& game = Honest(0);
    verifier.reset();
    service.reset();
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "scores.db").string().c_str(), &db), SQLITE_OK);
    // Removing played_size makes the file look like one written before sizes were kept. The store
    // reopens it, and a record verified afterwards shows a size on its table line.
    EXPECT_EQ(sqlite3_exec(db, "ALTER TABLE replays DROP COLUMN played_size", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    Reopen();
    verifier = std::make_unique<ReplayVerifier>(*store, GameChecker(), 16);
    service->UseReplays(verifier.get(), true);
    EXPECT_EQ(Send("alice", game.record, game.bytes).text, "QUEUED");
    const std::string table = Table(0);
    EXPECT_NE(table.find("|0|1280x960\n"), std::string::npos) << table;
}

// ---- Over HTTP ---------------------------------------------------------------

class VerifiedFrontTest : public RunningFrontTest {};

TEST_F(VerifiedFrontTest, AReplayPostedWithTheSubmissionIsListedAndServedAsAFile) {
    ReplayVerifier verifier(*store, GameChecker(), 16);
    service->UseReplays(&verifier, true);
    Start(FrontOptions{});
    const HonestGame& game = Honest(1);
    const std::string payload = SubmissionPayload("alice", "secret", RecordTextOf(game.record));
    using loopback::Body;
    using loopback::Exchange;
    using loopback::GameGet;
    Exchange(port, GameGet("/zidedor/login.php?week=290&input=" + LoginPayload("alice", "secret")));
    EXPECT_EQ(Body(Exchange(port, GameGet("/zidedor/scores.php?Week=290&Input=" + payload))), "OK");
    EXPECT_EQ(Body(Exchange(port, GameGet("/zidedor/tables/290/1.txt"))), "");
    // The replay as the game posts it, in one write, padded past what other requests may carry.
    const auto post = [&](const std::string& body) {
        // The request is sent in one write, with LF-only line endings, a doubled leading slash and
        // HTTP/1.0, because the game posts its replays this way.
        return Exchange(port, "POST //zidedor/replay.php?Week=290&Input=" + payload +
                                  " HTTP/1.0\nContent-Type: application/octet-stream\nContent-Length: " +
                                  std::to_string(body.size()) + "\n\n" + body);
    };
    EXPECT_EQ(post(game.bytes).rfind("HTTP/1.1 202", 0), 0u);
    // The 40000-byte junk body is still accepted with 202: the size limit applies at the front,
    // and the content is judged later by the check. A body of exactly kLongestReplayUpload bytes
    // passes, and one byte more gets 413.
    EXPECT_EQ(post(std::string(40000, 'x')).rfind("HTTP/1.1 202", 0), 0u);
    verifier.WaitIdle();
    EXPECT_EQ(post(std::string(kLongestReplayUpload, 'x')).rfind("HTTP/1.1 202", 0), 0u) << "the longest upload itself";
    EXPECT_EQ(post(std::string(kLongestReplayUpload + 1, 'x')).rfind("HTTP/1.1 413", 0), 0u);
    verifier.WaitIdle();
    EXPECT_EQ(Body(Exchange(port, GameGet("/zidedor/tables/290/1.txt"))).rfind(std::to_string(game.record.score) + "|", 0),
              0u);
    // Listed replays are served under the path week/table/rank.rpl. The body after the blank line
    // must be the replay's exact bytes.
    const std::string file = Exchange(port, "GET /zidedor/replays/290/1/1.rpl HTTP/1.0\r\n\r\n");
    EXPECT_EQ(file.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(file.substr(file.find("\r\n\r\n") + 4), game.bytes);
    EXPECT_EQ(Exchange(port, "GET /zidedor/replays/290/1/2.rpl HTTP/1.0\r\n\r\n").rfind("HTTP/1.1 404", 0), 0u);
    // Other routes keep their small body limit.
    EXPECT_EQ(Exchange(port, "POST //zidedor/login.php HTTP/1.0\nContent-Length: 40000\n\n" + std::string(40000, 'x'))
                  .rfind("HTTP/1.1 4", 0),
              0u);
}

}  // namespace
