#pragma once
// The answers of the score server, apart from HTTP: login (registering new
// names), submission and table, and the replays that prove records.
#include <string>

#include "credential_cache.h"
#include "passwords.h"
#include "protocol.h"
#include "score_store.h"
#include "server_metrics.h"
#include "table_cache.h"

class ReplayVerifier;

struct ServiceReply {
    int status;  // the HTTP status; the game reads only the text
    std::string text;
    const char* contentType = "text/plain; charset=ISO-8859-1";
};

// The longest replay file a submission may carry: a run of input is at least
// three bytes, so this holds over 20,000 changes of input, a game far longer
// than any played to its end.
inline constexpr size_t kLongestReplayUpload = 64 * 1024;

class ScoreService {
public:
    // The message of the day is read from motdPath at every login, so the operator's edits show at once.
    ScoreService(ScoreStore& store, std::string motdPath, PasswordCost cost = kDefaultPasswordCost);

    // "Welcome!" for a new name (now registered), "Password Correct" for a
    // returning one, each followed by "|" and the message of the day;
    // "WRONG PASSWORD" otherwise.
    ServiceReply Login(int week, const std::string& payload);
    // "OK" when the record is kept; a refusal stores nothing.
    ServiceReply Submit(int week, const std::string& payload);
    // Up to 30 record pairs, best score first; with verifiedOnly, only records
    // whose replay was verified.
    ServiceReply Table(int week, int table);
    ServerMetrics& metrics() { return metrics_; }

    // Replays are checked by verifier (none: every replay is refused); with
    // verifiedOnly a record is listed only once its replay is verified. Set
    // before serving.
    void UseReplays(ReplayVerifier* verifier, bool verifiedOnly);
    // The same payload as a submission and the replay file of its game:
    // "QUEUED" when the replay waits for its check (the record and the replay
    // are kept only if it reproduces the record), "BUSY" when too many wait.
    // Sending it again is harmless.
    ServiceReply SubmitReplay(int week, const std::string& payload, const std::string& replay);
    // The replay file of the record listed at rank (from 1), or "NO REPLAY".
    ServiceReply ListedReplay(int week, int table, int rank);

private:
    std::string MessageOfTheDay() const;
    // The account when the name exists and the password matches it.
    std::optional<Account> CheckPassword(const Credentials& who);

    ScoreStore& store_;
    std::string motdPath_;
    PasswordCost cost_;
    CredentialCache passed_;
    TableCache tables_;
    ServerMetrics metrics_;
    ReplayVerifier* verifier_ = nullptr;
    bool verifiedOnly_ = false;
};
