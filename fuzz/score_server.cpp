// A request as anyone on the internet may send it to the score server: read
// by the server's HTTP front from one end of a socket pair, its query taken
// apart, its payload unscrambled and its record checked, and answered from an
// in-memory database that holds one account ("wren", "secret") at the start
// of every input.
// The input is the raw request, or (as its first byte chooses) the plain text
// of a login or submission that is scrambled here as the game does it, so the
// fuzzer reaches the checks behind the checksums.
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "http_front.h"
#include "passwords.h"
#include "protocol.h"
#include "score_service.h"
#include "scores/scramble.h"
#include "sqlite_store.h"
#include "support/fuzz_support.h"

namespace {

constexpr PasswordCost kCheapCost{1, 8192};  // libsodium's least: the checks, not the strength

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "FINDING: %s\n", what);
    std::abort();
}

// The store every request of one input sees, back at its starting state for
// each input so that an input always gives the same answer. Opening a new
// database per input cost four fifths of the time, so the one database stays
// open and a second connection to it deletes what the last input added: the
// ids count on from the largest one left, so the next account is number 2
// and the next record number 1, as in a new database.
class FreshStore final : public ScoreStore {
public:
    void Renew() {
        if (!store_) Open();
        for (sqlite3_stmt* step : {forgetReplays_, forgetRecords_, forgetAccounts_}) {
            const int done = sqlite3_step(step);
            sqlite3_reset(step);
            if (done != SQLITE_DONE) Finding("the database was not emptied");
        }
    }
    std::optional<Account> FindAccount(const std::string& name) override { return store_->FindAccount(name); }
    bool CreateAccount(const std::string& name, const std::string& hash) override {
        return store_->CreateAccount(name, hash);
    }
    bool AddRecord(int64_t id, int week, int table, const GameRecord& record) override {
        return store_->AddRecord(id, week, table, record);
    }
    std::vector<GameRecord> TopRecords(int week, int table, int limit) override {
        return store_->TopRecords(week, table, limit);
    }
    std::vector<GameRecord> TopVerifiedRecords(int week, int table, int limit) override {
        return store_->TopVerifiedRecords(week, table, limit);
    }
    KeptReplay KeepVerifiedRecord(int64_t id, int week, int table, const GameRecord& record, const std::string& replay,
                                  const std::string& digest) override {
        return store_->KeepVerifiedRecord(id, week, table, record, replay, digest);
    }
    std::optional<std::string> ListedReplay(int week, int table, int rank, bool verifiedOnly) override {
        return store_->ListedReplay(week, table, rank, verifiedOnly);
    }
    int64_t CountRecords(int week, int table, int64_t score, const std::string& name) override {
        return store_->CountRecords(week, table, score, name);
    }

private:
    // An in-memory database that two connections share (SQLite's memdb file system).
    static constexpr const char* kPath = "file:/heron-fuzz-scores?vfs=memdb";

    void Open() {
        // Before SQLite starts: file names may then be URIs.
        sqlite3_config(SQLITE_CONFIG_URI, 1);
        std::string error;
        store_ = OpenSqliteStore(kPath, error);
        if (!store_) Finding("the in-memory database did not open");
        if (!store_->CreateAccount("wren", HashPassword("secret", kCheapCost))) Finding("the first account was not made");
        if (sqlite3_open_v2(kPath, &cleaner_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(cleaner_, "DELETE FROM replays", -1, &forgetReplays_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(cleaner_, "DELETE FROM records", -1, &forgetRecords_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(cleaner_, "DELETE FROM accounts WHERE name <> 'wren'", -1, &forgetAccounts_, nullptr) !=
                SQLITE_OK)
            Finding("the second connection did not open");
    }

    std::unique_ptr<ScoreStore> store_;
    sqlite3* cleaner_ = nullptr;
    sqlite3_stmt* forgetReplays_ = nullptr;
    sqlite3_stmt* forgetRecords_ = nullptr;
    sqlite3_stmt* forgetAccounts_ = nullptr;
};

// The message of the day's folder, removed when the run ends so that runs
// leave nothing behind in the temporary folder.
struct ScratchFolder {
    ScratchFolder() : path((std::filesystem::temp_directory_path() / "heron-fuzz-server-XXXXXX").string()) {
        if (::mkdtemp(path.data()) == nullptr) Finding("cannot make a scratch folder");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

std::string MotdPath() {
    // Made before the service that reads it, so it is removed after the service ends.
    static ScratchFolder folder;
    const std::string path = folder.path + "/motd.txt";
    std::ofstream(path, std::ios::binary) << "Welcome to the week's tables\r\n\r\nBe | kind\n";
    return path;
}

// The whole answer the server writes for these request bytes.
std::string Exchange(ScoreFront& front, const std::string& request) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) Finding("no socket pair");
    const int room = 1 << 20;
    ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    ::setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = ::send(ends[0], request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::shutdown(ends[0], SHUT_WR);  // the client has said all it has to say
    front.ServeConnection(ends[1]);
    std::string answer;
    char buffer[4096];
    ssize_t got;
    while ((got = ::recv(ends[0], buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<size_t>(got));
    ::close(ends[0]);
    return answer;
}

std::string Get(const std::string& target) { return "GET " + target + " HTTP/1.0\nHost: scores\nUser-Agent: CometThttp/1.0\n\n\r\n"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FreshStore store;
    static const bool started = [] {
        if (!StartPasswordHashing()) Finding("libsodium did not start");
        BuildGameScrambleKey();
        return true;
    }();
    (void)started;
    static ScoreService service(store, MotdPath(), kCheapCost);
    static ScoreFront front(service, [] {
        FrontOptions options;
        options.readTimeoutSeconds = 1;
        options.requestsPerSecond = 0;  // one client sends everything here
        return options;
    }());
    store.Renew();

    fuzzing::Decisions take(data, size);
    const int how = take.Byte() % 4;
    const std::string text = take.Rest();
    // For a login "name|password", for a submission "name|password|record".
    const size_t bar = text.find('|'), secondBar = bar == std::string::npos ? bar : text.find('|', bar + 1);
    const std::string name = text.substr(0, bar);
    const std::string password = bar == std::string::npos ? std::string() : text.substr(bar + 1, secondBar - bar - 1);
    const std::string credentials = Scramble(name + "|" + password, storedKey);
    std::string answer;
    switch (how) {
        case 0: answer = Exchange(front, text); break;
        case 1: answer = Exchange(front, Get("//zidedor/login.php?week=290&input=" + Scramble(name + "|" + credentials))); break;
        case 2: {
            const std::string record = secondBar == std::string::npos ? std::string() : text.substr(secondBar + 1);
            const std::string payload = Scramble(name + "|" + credentials + "|" + record);
            answer = Exchange(front, Get("//zidedor/scores.php?Week=290&Input=" + payload));
            const auto submission = ReadSubmissionPayload(payload);
            const bool kept = answer.find("\r\n\r\nOK") != std::string::npos;
            if (kept && (!submission || !ValidRecord(submission->record)))
                Finding("a submission the checks refuse was kept");
            if (kept && store.CountRecords(290, TableNumberOf(submission->record), submission->record.score,
                                           submission->record.name) != 1)
                Finding("a kept submission is not in its table");
            if (kept) {
                // The table the game then fetches: record pairs, no empty line that would end its reading early.
                const std::string table =
                    Exchange(front, Get("//zidedor/tables/290/" + std::to_string(TableNumberOf(submission->record)) + ".txt"));
                const size_t body = table.find("\r\n\r\n");
                if (body == std::string::npos || table.find("\n\n", body + 4) != std::string::npos)
                    Finding("a table reply holds an empty line");
            }
            break;
        }
        default: answer = Exchange(front, Get(text)); break;
    }
    if (answer.compare(0, 7, "HTTP/1.") != 0 && !answer.empty()) Finding("an answer that is not HTTP");
    return 0;
}
