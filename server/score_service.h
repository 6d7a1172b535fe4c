#pragma once
// The three answers of the score server, apart from HTTP: login (registering
// new names), submission and table.
#include <string>

#include "credential_cache.h"
#include "passwords.h"
#include "protocol.h"
#include "score_store.h"
#include "server_metrics.h"
#include "table_cache.h"

struct ServiceReply {
    int status;  // the HTTP status; the game reads only the text
    std::string text;
};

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
    // Up to 30 record pairs, best score first.
    ServiceReply Table(int week, int table);
    ServerMetrics& metrics() { return metrics_; }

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
};
