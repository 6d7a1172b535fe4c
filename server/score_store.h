#pragma once
// Where the score server keeps its accounts and records. One implementation
// today (SQLite on local disk); the interface is what the service needs, so a
// shared database server can take its place when one machine is not enough.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Account {
    int64_t id = 0;
    std::string passwordHash;  // libsodium's Argon2id string, never the password
};

// One game as the client sends it; GameMode is the plain mode (0 and up).
struct GameRecord {
    int64_t score = 0;
    std::string name;
    int32_t badges = 0;
    int64_t timestamp = 0;
    int32_t level = 0, mode = 0, flags = 0, quit = 0;
    std::array<int32_t, 31> best{};  // elements 1 to 30
    // The virtual size its world was built for ("1280x960"), known for a
    // record its replay proved; empty for others.
    std::string playedSize;
};

// True when two records of one account, time and score say the same of their
// game: name, badges, level, mode, flags, quit and best values.
inline bool SameGameFields(const GameRecord& a, const GameRecord& b) {
    return a.name == b.name && a.badges == b.badges && a.level == b.level && a.mode == b.mode && a.flags == b.flags &&
           a.quit == b.quit && a.best == b.best;
}

// What keeping a verified replay came to. Differs: the account kept a record
// of that time and score already, and its other fields are not the ones the
// replay gives, so the replay cannot vouch for it.
enum class KeptReplay { Kept, TakenByAnother, Differs, Failed };

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // Names compare without regard to letter case.
    virtual std::optional<Account> FindAccount(const std::string& name) = 0;
    // False when the name is taken already (or the store failed).
    virtual bool CreateAccount(const std::string& name, const std::string& passwordHash) = 0;
    // True when the record is kept (a record sent again counts as kept).
    virtual bool AddRecord(int64_t accountId, int week, int table, const GameRecord& record) = 0;
    // The best record of each account in that table, best score first (among
    // equal scores the one the server received first), at most limit of them.
    virtual std::vector<GameRecord> TopRecords(int week, int table, int limit) = 0;
    // As TopRecords, counting only records whose replay was verified.
    virtual std::vector<GameRecord> TopVerifiedRecords(int week, int table, int limit) = 0;
    // Keeps the record (when it is not kept already) with the replay that
    // proved it, in one transaction. A record keeps the first replay that
    // proved it; a replay whose digest (of the game as played) proves another
    // record already is TakenByAnother, and one whose record was kept before
    // with other fields Differs; then nothing is kept.
    virtual KeptReplay KeepVerifiedRecord(int64_t accountId, int week, int table, const GameRecord& record,
                                          const std::string& replay, const std::string& digest) = 0;
    // The replay of the record listed at rank (from 1) of the table as
    // TopRecords or TopVerifiedRecords lists it; nullopt when no record is
    // listed there or it has no replay.
    virtual std::optional<std::string> ListedReplay(int week, int table, int rank, bool verifiedOnly) = 0;
    // Every record of the table with the given score and name (checks and tests).
    virtual int64_t CountRecords(int week, int table, int64_t score, const std::string& name) = 0;
};
