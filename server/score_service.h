#pragma once
// The answers of the score server, apart from HTTP: login (registering new
// names), submission and table, and the replays that prove records.
#include <string>

#include "credential_cache.h"
#include "login_guard.h"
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
    ScoreService(ScoreStore& store, std::string motdPath, PasswordCost cost = kDefaultPasswordCost,
                 LoginLimits limits = {});

    // "Welcome!" for a new name (now registered), "Password Correct" for a
    // returning one, each followed by "|" and the message of the day;
    // "WRONG PASSWORD" otherwise. Before any password is hashed: "BUSY" (503)
    // while the hashes that may run at once run, "TOO MANY TRIES" (429) while
    // the name's failures keep it refused, "TOO MANY NEW NAMES" (429) when
    // address registered its share lately.
    ServiceReply Login(int week, const std::string& payload, const std::string& address = "");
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
    // are kept only if it reproduces the record); "BUSY" (503) when too many
    // wait, or too many of the sender's, and "TOO MANY CHECKS" (429) when the
    // account had its hour's share of checks: both are worth sending again
    // later; "REFUSED: " and why, when the game could not have made it.
    // Sending it again is harmless.
    ServiceReply SubmitReplay(int week, const std::string& payload, const std::string& replay,
                              const std::string& address = "");
    // The replay file of the record listed at rank (from 1), or "NO REPLAY".
    ServiceReply ListedReplay(int week, int table, int rank);

private:
    std::string MessageOfTheDay() const;
    // The account when the name exists and the password matches it; refusal
    // is the answer otherwise.
    std::optional<Account> CheckPassword(const Credentials& who, ServiceReply& refusal);

    ScoreStore& store_;
    std::string motdPath_;
    PasswordCost cost_;
    CredentialCache passed_;
    LoginGuard guard_;
    TableCache tables_;
    ServerMetrics metrics_;
    ReplayVerifier* verifier_ = nullptr;
    bool verifiedOnly_ = false;
};
