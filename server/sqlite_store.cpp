/*
 * Keeps accounts, game records and verified replays in one SQLite file behind the ScoreStore
 * interface. OpenSqliteStore opens the file and applies the schema, adding the played_size column
 * to older files. It then builds a SqliteStore that prepares every statement once. Each public
 * method holds the store's mutex while it binds and steps a prepared statement through a Use,
 * which resets the statement when its scope ends. KeepVerifiedRecord inserts the record, looks it
 * up and inserts the replay in one immediate transaction, and commits only when the result is
 * Kept.
 */
#include "sqlite_store.h"

#include <sqlite3.h>

#include <mutex>

#include "record_bests.h"

namespace {

constexpr const char* kSchema[] = {
    "PRAGMA journal_mode=WAL",
    // An accepted submission is on the disk before the server says so.
    "PRAGMA synchronous=FULL",
    "PRAGMA foreign_keys=ON",
    "CREATE TABLE IF NOT EXISTS accounts ("
    " id INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " password_hash TEXT NOT NULL,"
    " created INTEGER NOT NULL DEFAULT (strftime('%s','now')))",
    "CREATE TABLE IF NOT EXISTS records ("
    " id INTEGER PRIMARY KEY,"
    " account_id INTEGER NOT NULL REFERENCES accounts(id),"
    " week INTEGER NOT NULL, table_no INTEGER NOT NULL,"
    " score INTEGER NOT NULL, name TEXT NOT NULL, badges INTEGER NOT NULL,"
    " timestamp INTEGER NOT NULL, level INTEGER NOT NULL, mode INTEGER NOT NULL,"
    " flags INTEGER NOT NULL, quit INTEGER NOT NULL, bests TEXT NOT NULL,"
    " received INTEGER NOT NULL DEFAULT (strftime('%s','now')),"
    " UNIQUE (account_id, week, table_no, timestamp, score))",
    "CREATE INDEX IF NOT EXISTS records_by_table ON records (week, table_no, score DESC)",
    // A record whose replay the server stepped and found to reproduce it.
    // Added beside the records, so a database made before it opens with its
    // records as they were, none verified.
    "CREATE TABLE IF NOT EXISTS replays ("
    " record_id INTEGER PRIMARY KEY REFERENCES records(id),"
    " digest TEXT NOT NULL UNIQUE, bytes BLOB NOT NULL,"
    " verified INTEGER NOT NULL DEFAULT (strftime('%s','now')),"
    " played_size TEXT NOT NULL DEFAULT '')",
};

// Added to the replays after they began: a database from before gets it at opening.
constexpr const char* kPlayedSizeColumn = "ALTER TABLE replays ADD COLUMN played_size TEXT NOT NULL DEFAULT ''";

// The records a table lists: each account's best game, best first; among equal
// scores the one the server received first (never the client's own time,
// which anyone can set). Only verified ones when verifiedOnly says so.
std::string ListedRecords(const char* columns, bool verifiedOnly) {
    // ROW_NUMBER numbers each account's records from its best, so rank 1 keeps one record per
    // account. Example: for two records of 900 received at 10 and at 5, the one received at 5 is
    // listed. Since received counts whole seconds, id settles two records received in the same
    // second. With verifiedOnly, the filter applies before ranking, so an account whose best game
    // is unverified is listed with its best verified one.
    return std::string("SELECT ") + columns + " FROM ("
           " SELECT *, ROW_NUMBER() OVER (PARTITION BY account_id ORDER BY score DESC, received ASC, id ASC) AS rank"
           " FROM records WHERE week = ?1 AND table_no = ?2" +
           (verifiedOnly ? " AND id IN (SELECT record_id FROM replays)" : "") +
           ") AS best WHERE rank = 1 ORDER BY score DESC, received ASC, id ASC";
}

// The tenth column is the record's played size when it has a replay, and empty otherwise. ReadTop
// reads these columns by position.
constexpr const char* kListedColumns =
    "score, name, badges, timestamp, level, mode, flags, quit, bests,"
    " COALESCE((SELECT played_size FROM replays WHERE record_id = best.id), '')";

std::string ListedReplaySql(bool verifiedOnly) {
    // Rank r is taken as OFFSET r-1 of the listed ids. The join drops the row when that record has
    // no replay, so such a record gives no row, the same as a rank past the end.
    return "SELECT replays.bytes FROM (" + ListedRecords("id", verifiedOnly) +
           " LIMIT 1 OFFSET ?3) AS listed JOIN replays ON replays.record_id = listed.id";
}


class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : Statement(db, sql.c_str()) {}
    // On a failed prepare the handle stays null and ok() is false; SqliteStore checks every
    // statement at once through ready(). PERSISTENT tells SQLite the statement will be kept and
    // reused.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK)
            statement_ = nullptr;
    }
    // Finalizing a null handle does nothing, so a statement that failed to prepare needs no
    // special case. Copying is deleted so that one handle is never finalized twice.
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement_; }
    bool ok() const { return statement_ != nullptr; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Resets the statement and its bindings when the use ends.
class Use {
public:
    // Each Use is declared after the method's lock_guard, so its destructor resets the statement
    // before the mutex is released.
    explicit Use(const Statement& s) : s_(s.get()) {}
    // Resetting lets the same prepared statement run again, and clearing the bindings keeps one
    // call's values out of the next.
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    void Bind(int i, int64_t v) { sqlite3_bind_int64(s_, i, v); }
    void Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the bound string may go away before
        // Step.
        sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(s_); }
    void BindBlob(int i, const std::string& v) {
        sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    int64_t Int(int column) { return sqlite3_column_int64(s_, column); }
    std::string Blob(int column) {
        // The bytes are copied out at once, because SQLite's pointer stays good only until the
        // next step or reset. A NULL value gives an empty string.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s_, column));
        return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(s_, column))) : std::string();
    }
    std::string Text(int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
        // sqlite3_column_bytes is read after sqlite3_column_text, so it counts the text's UTF-8
        // bytes.
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s_, column))) : std::string();
    }

private:
    sqlite3_stmt* s_;
};

class SqliteStore final : public ScoreStore {
public:
    // Every statement is prepared here once, against the one connection. A failure does not stop
    // the constructor, so the opener must check ready() before any use.
    explicit SqliteStore(sqlite3* db)
        : db_(db),
          findAccount_(db, "SELECT id, password_hash FROM accounts WHERE name = ?1"),
          createAccount_(db, "INSERT INTO accounts (name, password_hash) VALUES (?1, ?2) ON CONFLICT DO NOTHING"),
          addRecord_(db,
                     "INSERT INTO records (account_id, week, table_no, score, name, badges, timestamp, level, mode,"
                     " flags, quit, bests) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"
                     " ON CONFLICT DO NOTHING"),
          topRecords_(db, ListedRecords(kListedColumns, false) + " LIMIT ?3"),
          topVerifiedRecords_(db, ListedRecords(kListedColumns, true) + " LIMIT ?3"),
          recordId_(db, "SELECT id, name, badges, level, mode, flags, quit, bests FROM records"
                        " WHERE account_id = ?1 AND week = ?2 AND table_no = ?3 AND timestamp = ?4 AND score = ?5"),
          replayOfDigest_(db, "SELECT record_id FROM replays WHERE digest = ?1"),
          addReplay_(db, "INSERT INTO replays (record_id, digest, bytes, played_size) VALUES (?1, ?2, ?3, ?4)"
                         " ON CONFLICT DO NOTHING"),
          listedReplay_(db, ListedReplaySql(false)),
          listedVerifiedReplay_(db, ListedReplaySql(true)),
          countRecords_(db, "SELECT COUNT(*) FROM records WHERE week = ?1 AND table_no = ?2 AND score = ?3"
                            " AND name = ?4") {}
    ~SqliteStore() override {
        // The statements are finalized by their members first; members are destroyed after this body,
        // so close with sqlite3_close_v2, which waits for them.
        sqlite3_close_v2(db_);
    }

    bool ready() const {
        return findAccount_.ok() && createAccount_.ok() && addRecord_.ok() && topRecords_.ok() && countRecords_.ok() &&
               topVerifiedRecords_.ok() && recordId_.ok() && replayOfDigest_.ok() && addReplay_.ok() &&
               listedReplay_.ok() && listedVerifiedReplay_.ok();
    }

    // The name column is declared COLLATE NOCASE, and this comparison uses that collation: ASCII
    // letters match in either case, so "Ann" finds "ann".
    std::optional<Account> FindAccount(const std::string& name) override {
        std::lock_guard lock(mutex_);
        Use q(findAccount_);
        q.Bind(1, name);
        if (q.Step() != SQLITE_ROW) return std::nullopt;
        return Account{q.Int(0), q.Text(1)};
    }

    bool CreateAccount(const std::string& name, const std::string& passwordHash) override {
        std::lock_guard lock(mutex_);
        Use q(createAccount_);
        q.Bind(1, name);
        q.Bind(2, passwordHash);
        // A taken name hits the UNIQUE constraint, and ON CONFLICT DO NOTHING turns that into a
        // finished step with no row changed, so the change count tells a taken name from a created
        // one. The mutex keeps another insert from running between the step and sqlite3_changes.
        return q.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
    }

    bool AddRecord(int64_t accountId, int week, int table, const GameRecord& r) override {
        std::lock_guard lock(mutex_);
        // A record sent again matches the unique key (account, week, table, timestamp, score), so
        // the insert does nothing and still reports true. The resent copy's other fields are
        // dropped and the first copy stays.
        return InsertRecord(accountId, week, table, r);
    }

    std::vector<GameRecord> TopRecords(int week, int table, int limit) override {
        std::lock_guard lock(mutex_);
        return ReadTop(topRecords_, week, table, limit);
    }

    std::vector<GameRecord> TopVerifiedRecords(int week, int table, int limit) override {
        std::lock_guard lock(mutex_);
        return ReadTop(topVerifiedRecords_, week, table, limit);
    }

    KeptReplay KeepVerifiedRecord(int64_t accountId, int week, int table, const GameRecord& r,
                                  const std::string& replay, const std::string& digest) override {
        std::lock_guard lock(mutex_);
        // BEGIN IMMEDIATE takes the write lock at once, so no other connection writes between
        // reading the record and adding its replay. A held lock is waited on up to the busy
        // timeout.
        if (!Run("BEGIN IMMEDIATE")) return KeptReplay::Failed;
        const KeptReplay kept = KeepInTransaction(accountId, week, table, r, replay, digest);
        // Only Kept is committed. Every other result rolls back, undoing any record this call
        // inserted. A Kept whose COMMIT fails becomes Failed, so the caller never hears Kept for a
        // change that was not written.
        if (kept == KeptReplay::Kept && Run("COMMIT")) return kept;
        Run("ROLLBACK");
        return kept == KeptReplay::Kept ? KeptReplay::Failed : kept;
    }

    std::optional<std::string> ListedReplay(int week, int table, int rank, bool verifiedOnly) override {
        // A rank below 1 would give a negative offset, so it is answered before the lock is taken.
        if (rank < 1) return std::nullopt;
        std::lock_guard lock(mutex_);
        Use q(verifiedOnly ? listedVerifiedReplay_ : listedReplay_);
        q.Bind(1, week);
        q.Bind(2, table);
        // Example: rank 1 binds offset 0, the top listed record.
        q.Bind(3, rank - 1);
        if (q.Step() != SQLITE_ROW) return std::nullopt;
        return q.Blob(0);
    }

    int64_t CountRecords(int week, int table, int64_t score, const std::string& name) override {
        std::lock_guard lock(mutex_);
        Use q(countRecords_);
        q.Bind(1, week);
        q.Bind(2, table);
        q.Bind(3, score);
        q.Bind(4, name);
        // COUNT(*) always yields one row, so 0 is returned from the fallback only when the step
        // fails.
        return q.Step() == SQLITE_ROW ? q.Int(0) : 0;
    }

private:
    // Used for statements without parameters, such as transaction control. The error text is
    // discarded.
    bool Run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    KeptReplay KeepInTransaction(int64_t accountId, int week, int table, const GameRecord& r,
                                 const std::string& replay, const std::string& digest) {
        // The insert does nothing when the record exists already, so the lookup below finds either
        // this call's new row or the one kept before.
        if (!InsertRecord(accountId, week, table, r)) return KeptReplay::Failed;
        int64_t recordId = 0;
        {
            Use q(recordId_);
            q.Bind(1, accountId);
            q.Bind(2, week);
            q.Bind(3, table);
            q.Bind(4, r.timestamp);
            q.Bind(5, r.score);
            if (q.Step() != SQLITE_ROW) return KeptReplay::Failed;
            recordId = q.Int(0);
            // Differs is judged against the kept row's fields, so a replay cannot vouch for a
            // stored record whose name, badges or bests are not the ones it reproduced. Score and
            // timestamp already match through the lookup's key.
            if (!SameGameFields(KeptFields(q), r)) return KeptReplay::Differs;
        }
        {
            Use q(replayOfDigest_);
            q.Bind(1, digest);
            const int step = q.Step();
            // The same digest on this very record means this replay was kept before, which counts
            // as Kept. The same digest on any other record gives TakenByAnother.
            if (step == SQLITE_ROW) return q.Int(0) == recordId ? KeptReplay::Kept : KeptReplay::TakenByAnother;
            if (step != SQLITE_DONE) return KeptReplay::Failed;
        }
        // Because record_id is the primary key and ON CONFLICT DO NOTHING applies, a record that
        // already has a replay with another digest keeps that first replay. This step still
        // finishes, so the result is Kept.
        Use q(addReplay_);
        q.Bind(1, recordId);
        q.Bind(2, digest);
        q.BindBlob(3, replay);
        q.Bind(4, r.playedSize);
        return q.Step() == SQLITE_DONE ? KeptReplay::Kept : KeptReplay::Failed;
    }

    // The fields of a kept record as recordId_ reads them, after its id.
    static GameRecord KeptFields(Use& q) {
        // Only the fields SameGameFields compares are filled; score, timestamp and playedSize stay
        // at their defaults. Column 0 holds the id.
        GameRecord kept;
        kept.name = q.Text(1);
        kept.badges = static_cast<int32_t>(q.Int(2));
        kept.level = static_cast<int32_t>(q.Int(3));
        kept.mode = static_cast<int32_t>(q.Int(4));
        kept.flags = static_cast<int32_t>(q.Int(5));
        kept.quit = static_cast<int32_t>(q.Int(6));
        ReadBests(q.Text(7), kept);
        return kept;
    }

    bool InsertRecord(int64_t accountId, int week, int table, const GameRecord& r) {
        Use q(addRecord_);
        q.Bind(1, accountId);
        q.Bind(2, week);
        q.Bind(3, table);
        q.Bind(4, r.score);
        q.Bind(5, r.name);
        q.Bind(6, r.badges);
        q.Bind(7, r.timestamp);
        q.Bind(8, r.level);
        q.Bind(9, r.mode);
        q.Bind(10, r.flags);
        q.Bind(11, r.quit);
        q.Bind(12, BestsText(r));
        // A conflict on the unique key still finishes the step, so true covers both a new row and
        // one already there.
        return q.Step() == SQLITE_DONE;
    }

    std::vector<GameRecord> ReadTop(const Statement& statement, int week, int table, int limit) {
        std::vector<GameRecord> found;
        Use q(statement);
        q.Bind(1, week);
        q.Bind(2, table);
        // This binds LIMIT ?3; SQLite treats a negative limit as no limit.
        q.Bind(3, limit);
        while (q.Step() == SQLITE_ROW) {
            GameRecord r;
            // The columns are read in the order kListedColumns gives them.
            r.score = q.Int(0);
            r.name = q.Text(1);
            r.badges = static_cast<int32_t>(q.Int(2));
            r.timestamp = q.Int(3);
            r.level = static_cast<int32_t>(q.Int(4));
            r.mode = static_cast<int32_t>(q.Int(5));
            r.flags = static_cast<int32_t>(q.Int(6));
            r.quit = static_cast<int32_t>(q.Int(7));
            ReadBests(q.Text(8), r);
            r.playedSize = q.Text(9);
            found.push_back(r);
        }
        return found;
    }

    sqlite3* db_;
    // The connection is opened with SQLITE_OPEN_NOMUTEX, so this mutex alone serializes use of the
    // connection and its statements across threads.
    std::mutex mutex_;
    Statement findAccount_, createAccount_, addRecord_, topRecords_, topVerifiedRecords_, recordId_, replayOfDigest_,
        addReplay_, listedReplay_, listedVerifiedReplay_, countRecords_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still leave a handle that holds the error message, so it is closed.
        // Closing a null handle does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A lock held by another connection is waited on for up to 5000 ms before a step reports busy.
    sqlite3_busy_timeout(db, 5000);
    for (const char* sql : kSchema) {
        Statement s(db, sql);
        int step = s.ok() ? sqlite3_step(s.get()) : SQLITE_ERROR;
        while (step == SQLITE_ROW) step = sqlite3_step(s.get());
        if (step != SQLITE_DONE) {
            error = "cannot set up the database " + path + ": " + sqlite3_errmsg(db);
            sqlite3_close_v2(db);
            return nullptr;
        }
    }
    {
        // Preparing fails when the column is missing, as in a replays table made before
        // played_size existed. A fresh table gets the column from kSchema, so the ALTER runs only
        // once per older file.
        Statement probe(db, "SELECT played_size FROM replays LIMIT 0");
        if (!probe.ok()) {
            Statement add(db, kPlayedSizeColumn);
            if (!add.ok() || sqlite3_step(add.get()) != SQLITE_DONE) {
                error = "cannot set up the database " + path + ": " + sqlite3_errmsg(db);
                sqlite3_close_v2(db);
                return nullptr;
            }
        }
    }
    // The store now owns the connection. Returning null below destroys the store, and its
    // destructor closes the file.
    auto store = std::make_unique<SqliteStore>(db);
    if (!store->ready()) {
        // The message is built while the connection is still open, before the store is destroyed
        // on return.
        error = "cannot prepare the database's statements: " + std::string(sqlite3_errmsg(db));
        return nullptr;
    }
    return store;
}
