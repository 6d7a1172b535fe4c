#include "postgres_store.h"

#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "record_bests.h"

namespace {

// Every server process runs this at start; the lock makes two processes
// starting together take turns instead of racing to create the same tables.
constexpr const char* kSchema =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(290290);"
    // Names keep the game's bytes exactly (Latin-1, which a UTF-8 database
    // would refuse as text); name_key is the name with A to Z made small, so
    // names compare without regard to letter case as the game's players expect.
    "CREATE TABLE IF NOT EXISTS accounts ("
    " id BIGSERIAL PRIMARY KEY,"
    " name BYTEA NOT NULL,"
    " name_key BYTEA NOT NULL UNIQUE,"
    " password_hash TEXT NOT NULL,"
    " created BIGINT NOT NULL DEFAULT extract(epoch FROM now())::BIGINT);"
    "CREATE TABLE IF NOT EXISTS records ("
    " id BIGSERIAL PRIMARY KEY,"
    " account_id BIGINT NOT NULL REFERENCES accounts(id),"
    " week INTEGER NOT NULL, table_no INTEGER NOT NULL,"
    " score BIGINT NOT NULL, name BYTEA NOT NULL, badges INTEGER NOT NULL,"
    " played_at BIGINT NOT NULL, level INTEGER NOT NULL, mode INTEGER NOT NULL,"
    " flags INTEGER NOT NULL, quit INTEGER NOT NULL, bests TEXT NOT NULL,"
    " received BIGINT NOT NULL DEFAULT extract(epoch FROM now())::BIGINT,"
    " UNIQUE (account_id, week, table_no, played_at, score));"
    "CREATE INDEX IF NOT EXISTS records_by_table ON records (week, table_no, score DESC);"
    // A record whose replay the server stepped and found to reproduce it.
    "CREATE TABLE IF NOT EXISTS replays ("
    " record_id BIGINT PRIMARY KEY REFERENCES records(id),"
    " digest TEXT NOT NULL UNIQUE, bytes BYTEA NOT NULL,"
    " verified BIGINT NOT NULL DEFAULT extract(epoch FROM now())::BIGINT);"
    // The size a replay's world was built for, added after the replays began.
    "ALTER TABLE replays ADD COLUMN IF NOT EXISTS played_size TEXT NOT NULL DEFAULT '';"
    "COMMIT;";

struct PreparedStatement {
    const char* name;
    std::string sql;
};

// The records a table lists: each account's best game, best first; among equal
// scores the one the server received first (never the client's own time,
// which anyone can set). Only verified ones when verifiedOnly says so.
std::string ListedRecords(const char* columns, bool verifiedOnly) {
    return std::string("SELECT ") + columns + " FROM ("
           " SELECT *, ROW_NUMBER() OVER (PARTITION BY account_id ORDER BY score DESC, received ASC, id ASC) AS rank"
           " FROM records WHERE week = $1 AND table_no = $2" +
           (verifiedOnly ? " AND id IN (SELECT record_id FROM replays)" : "") +
           ") AS best WHERE rank = 1 ORDER BY score DESC, received ASC, id ASC";
}

constexpr const char* kListedColumns =
    "score, name, badges, played_at, level, mode, flags, quit, bests,"
    " COALESCE((SELECT played_size FROM replays WHERE record_id = best.id), '')";

std::string ListedReplaySql(bool verifiedOnly) {
    return "SELECT replays.bytes FROM (" + ListedRecords("id", verifiedOnly) +
           " LIMIT 1 OFFSET $3) AS listed JOIN replays ON replays.record_id = listed.id";
}

const PreparedStatement kStatements[] = {
    {"find_account", "SELECT id, password_hash FROM accounts WHERE name_key = $1"},
    {"create_account",
     "INSERT INTO accounts (name, name_key, password_hash) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING"},
    {"add_record",
     "INSERT INTO records (account_id, week, table_no, score, name, badges, played_at, level, mode, flags, quit,"
     " bests) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) ON CONFLICT DO NOTHING"},
    {"top_records", ListedRecords(kListedColumns, false) + " LIMIT $3"},
    {"top_verified_records", ListedRecords(kListedColumns, true) + " LIMIT $3"},
    {"record_id",
     "SELECT id, name, badges, level, mode, flags, quit, bests FROM records"
     " WHERE account_id = $1 AND week = $2 AND table_no = $3 AND played_at = $4 AND score = $5"},
    {"add_replay",
     "INSERT INTO replays (record_id, digest, bytes, played_size) VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING"},
    {"replay_of_digest", "SELECT record_id FROM replays WHERE digest = $1"},
    {"listed_replay", ListedReplaySql(false)},
    {"listed_verified_replay", ListedReplaySql(true)},
    {"count_records", "SELECT COUNT(*) FROM records WHERE week = $1 AND table_no = $2 AND score = $3 AND name = $4"},
};

// The case-free form of a name: only A to Z fold, as the SQLite store's NOCASE does.
std::string NameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// One statement's parameters: numbers as text, names as raw bytes.
class Parameters {
public:
    Parameters& Number(int64_t value) {
        values_.push_back(std::to_string(value));
        formats_.push_back(0);
        return *this;
    }
    Parameters& Text(const std::string& value) {
        values_.push_back(value);
        formats_.push_back(0);
        return *this;
    }
    Parameters& Bytes(const std::string& value) {
        values_.push_back(value);
        formats_.push_back(1);
        return *this;
    }
    int count() const { return static_cast<int>(values_.size()); }
    // Pointers into the values: valid until the parameters change.
    void Point(std::vector<const char*>& pointers, std::vector<int>& lengths) const {
        for (const std::string& v : values_) {
            pointers.push_back(v.data());
            lengths.push_back(static_cast<int>(v.size()));
        }
    }
    const int* formats() const { return formats_.data(); }

private:
    std::vector<std::string> values_;
    std::vector<int> formats_;
};

class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool ok() const {
        const ExecStatusType s = PQresultStatus(r_);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    int rows() const { return PQntuples(r_); }
    int64_t Int(int row, int column) const { return std::strtoll(PQgetvalue(r_, row, column), nullptr, 10); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(r_, row, column), static_cast<size_t>(PQgetlength(r_, row, column)));
    }
    std::string Bytes(int row, int column) const {
        size_t length = 0;
        unsigned char* bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, column)), &length);
        if (!bytes) return "";
        std::string value(reinterpret_cast<const char*>(bytes), length);
        PQfreemem(bytes);
        return value;
    }
    int64_t changed() const { return std::strtoll(PQcmdTuples(r_), nullptr, 10); }

private:
    PGresult* r_;
};

void IgnoreNotice(void*, const char*) {}

// A connection to the database; null with a message when the server cannot be reached.
PGconn* Connect(const std::string& uri, std::string& error) {
    PGconn* connection = PQconnectdb(uri.c_str());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        error = "cannot connect to the database: " + std::string(connection ? PQerrorMessage(connection) : "out of memory");
        PQfinish(connection);
        return nullptr;
    }
    // "relation already exists, skipping" and the like are not for the log.
    PQsetNoticeProcessor(connection, IgnoreNotice, nullptr);
    return connection;
}

// Prepares the store's statements on a connection; closes it with a message when they cannot be.
bool Prepare(PGconn* connection, std::string& error) {
    for (const PreparedStatement& s : kStatements) {
        Result prepared(PQprepare(connection, s.name, s.sql.c_str(), 0, nullptr));
        if (!prepared.ok()) {
            error = "cannot prepare the database's statements: " + std::string(PQerrorMessage(connection));
            PQfinish(connection);
            return false;
        }
    }
    return true;
}

class PostgresStore final : public ScoreStore {
public:
    explicit PostgresStore(std::string uri) : uri_(std::move(uri)) {}
    ~PostgresStore() override {
        for (PGconn* c : idle_) PQfinish(c);
    }

    std::optional<Account> FindAccount(const std::string& name) override {
        auto found = Run("find_account", Parameters().Bytes(NameKey(name)));
        if (!found || found->rows() == 0) return std::nullopt;
        return Account{found->Int(0, 0), found->Text(0, 1)};
    }

    bool CreateAccount(const std::string& name, const std::string& passwordHash) override {
        auto made = Run("create_account", Parameters().Bytes(name).Bytes(NameKey(name)).Text(passwordHash));
        return made && made->changed() == 1;
    }

    bool AddRecord(int64_t accountId, int week, int table, const GameRecord& r) override {
        return Run("add_record", RecordParameters(accountId, week, table, r)) != nullptr;
    }

    std::vector<GameRecord> TopRecords(int week, int table, int limit) override {
        return ReadTop("top_records", week, table, limit);
    }

    std::vector<GameRecord> TopVerifiedRecords(int week, int table, int limit) override {
        return ReadTop("top_verified_records", week, table, limit);
    }

    // In one transaction: the record kept (or found kept), then its replay. The
    // digest's uniqueness is the database's, so two servers keeping the same
    // replay for two records at once cannot both succeed.
    KeptReplay KeepVerifiedRecord(int64_t accountId, int week, int table, const GameRecord& r,
                                  const std::string& replay, const std::string& digest) override {
        PGconn* c = Take();
        if (!c) return KeptReplay::Failed;
        KeptReplay kept = KeptReplay::Failed;
        if (Result(PQexec(c, "BEGIN")).ok()) {
            kept = KeepInTransaction(c, accountId, week, table, r, replay, digest);
            const bool committed = kept == KeptReplay::Kept && Result(PQexec(c, "COMMIT")).ok();
            if (!committed) {
                Result(PQexec(c, "ROLLBACK"));
                if (kept == KeptReplay::Kept) kept = KeptReplay::Failed;
            }
        }
        GiveOrDrop(c);
        return kept;
    }

    std::optional<std::string> ListedReplay(int week, int table, int rank, bool verifiedOnly) override {
        if (rank < 1) return std::nullopt;
        auto found = Run(verifiedOnly ? "listed_verified_replay" : "listed_replay",
                         Parameters().Number(week).Number(table).Number(rank - 1));
        if (!found || found->rows() == 0) return std::nullopt;
        return found->Bytes(0, 0);
    }

private:
    static Parameters RecordParameters(int64_t accountId, int week, int table, const GameRecord& r) {
        Parameters p;
        p.Number(accountId).Number(week).Number(table).Number(r.score).Bytes(r.name).Number(r.badges);
        p.Number(r.timestamp).Number(r.level).Number(r.mode).Number(r.flags).Number(r.quit).Text(BestsText(r));
        return p;
    }

    KeptReplay KeepInTransaction(PGconn* c, int64_t accountId, int week, int table, const GameRecord& r,
                                 const std::string& replay, const std::string& digest) {
        if (!RunOn(c, "add_record", RecordParameters(accountId, week, table, r))->ok()) return KeptReplay::Failed;
        const auto id = RunOn(c, "record_id",
                              Parameters().Number(accountId).Number(week).Number(table).Number(r.timestamp).Number(r.score));
        if (!id->ok() || id->rows() != 1) return KeptReplay::Failed;
        const int64_t recordId = id->Int(0, 0);
        GameRecord kept;
        kept.name = id->Bytes(0, 1);
        kept.badges = static_cast<int32_t>(id->Int(0, 2));
        kept.level = static_cast<int32_t>(id->Int(0, 3));
        kept.mode = static_cast<int32_t>(id->Int(0, 4));
        kept.flags = static_cast<int32_t>(id->Int(0, 5));
        kept.quit = static_cast<int32_t>(id->Int(0, 6));
        ReadBests(id->Text(0, 7), kept);
        if (!SameGameFields(kept, r)) return KeptReplay::Differs;
        // A record keeps the first replay that proved it: a second one is let go, the record still kept.
        if (!RunOn(c, "add_replay", Parameters().Number(recordId).Text(digest).Bytes(replay).Text(r.playedSize))->ok())
            return KeptReplay::Failed;
        const auto owner = RunOn(c, "replay_of_digest", Parameters().Text(digest));
        if (!owner->ok()) return KeptReplay::Failed;
        if (owner->rows() == 1 && owner->Int(0, 0) != recordId) return KeptReplay::TakenByAnother;
        return KeptReplay::Kept;
    }

    std::vector<GameRecord> ReadTop(const char* statement, int week, int table, int limit) {
        std::vector<GameRecord> found;
        auto rows = Run(statement, Parameters().Number(week).Number(table).Number(limit));
        for (int i = 0; rows && i < rows->rows(); ++i) {
            GameRecord r;
            r.score = rows->Int(i, 0);
            r.name = rows->Bytes(i, 1);
            r.badges = static_cast<int32_t>(rows->Int(i, 2));
            r.timestamp = rows->Int(i, 3);
            r.level = static_cast<int32_t>(rows->Int(i, 4));
            r.mode = static_cast<int32_t>(rows->Int(i, 5));
            r.flags = static_cast<int32_t>(rows->Int(i, 6));
            r.quit = static_cast<int32_t>(rows->Int(i, 7));
            ReadBests(rows->Text(i, 8), r);
            r.playedSize = rows->Text(i, 9);
            found.push_back(r);
        }
        return found;
    }

public:
    int64_t CountRecords(int week, int table, int64_t score, const std::string& name) override {
        auto count = Run("count_records", Parameters().Number(week).Number(table).Number(score).Bytes(name));
        return count && count->rows() == 1 ? count->Int(0, 0) : 0;
    }

    // The first connection, made at opening so that a wrong address is told at once.
    bool Start(std::string& error) {
        PGconn* first = Connect(uri_, error);
        if (!first) return false;
        Result schema(PQexec(first, kSchema));
        if (!schema.ok()) {
            error = "cannot set up the database: " + std::string(PQerrorMessage(first));
            PQfinish(first);
            return false;
        }
        if (!Prepare(first, error)) return false;
        ++open_;
        Give(first);
        return true;
    }

private:
    // Runs a prepared statement on a connection of the pool. A connection the
    // database dropped is made again once, so a database restart costs the
    // requests in flight, not the server.
    std::unique_ptr<Result> Run(const char* statement, const Parameters& p) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            PGconn* c = Take();
            if (!c) return nullptr;
            auto result = RunOn(c, statement, p);
            if (!GiveOrDrop(c)) continue;
            return result->ok() ? std::move(result) : nullptr;
        }
        return nullptr;
    }

    static std::unique_ptr<Result> RunOn(PGconn* c, const char* statement, const Parameters& p) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        p.Point(values, lengths);
        return std::make_unique<Result>(
            PQexecPrepared(c, statement, p.count(), values.data(), lengths.data(), p.formats(), 0));
    }

    // Back to the pool, or closed when the database dropped it; false then.
    bool GiveOrDrop(PGconn* c) {
        if (PQstatus(c) == CONNECTION_OK) {
            Give(c);
            return true;
        }
        PQfinish(c);
        Lose();
        return false;
    }

    // An idle connection, a new one while fewer than the most are open, or the next one given back.
    PGconn* Take() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!idle_.empty()) {
                PGconn* c = idle_.back();
                idle_.pop_back();
                return c;
            }
            if (open_ < kMostConnections) break;
            given_.wait(lock);
        }
        ++open_;
        lock.unlock();
        std::string error;
        PGconn* c = Connect(uri_, error);
        if (c && !Prepare(c, error)) c = nullptr;
        if (!c) Lose();
        return c;
    }

    void Give(PGconn* c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(c);
        }
        given_.notify_one();
    }

    void Lose() {
        {
            std::lock_guard lock(mutex_);
            --open_;
        }
        given_.notify_one();
    }

    // As many as the server's workers at most; the database server's own limit is 100 by default.
    static constexpr int kMostConnections = 16;
    const std::string uri_;
    std::mutex mutex_;
    std::condition_variable given_;
    std::vector<PGconn*> idle_;
    int open_ = 0;
};

}  // namespace

bool IsPostgresAddress(const std::string& db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& uri, std::string& error) {
    auto store = std::make_unique<PostgresStore>(uri);
    if (!store->Start(error)) return nullptr;
    return store;
}
