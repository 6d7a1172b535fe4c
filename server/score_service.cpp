/*
 * Answers the game's requests apart from HTTP. Each handler checks the week and parses the
 * payload. Where an account is needed, it passes CheckPassword, which consults the
 * remembered-login cache, the name's lockout and a hash turn before comparing hashes. Accepted
 * records go to the store and drop their cached table text. Replays go to the verifier, whose
 * listener drops a table when a replay is kept.
 */
#include "score_service.h"

#include <fstream>
#include <string_view>
#include <vector>

#include "protocol.h"
#include "replay_verifier.h"

namespace {

const ServiceReply kWrongPassword{403, "WRONG PASSWORD"};
const ServiceReply kRefused{400, "REFUSED"};
const ServiceReply kUnknownWeek{404, "UNKNOWN WEEK"};
const ServiceReply kStoreFailed{503, "TRY AGAIN LATER"};
const ServiceReply kNoReplay{404, "NO REPLAY"};
const ServiceReply kHashesBusy{503, "BUSY"};
const ServiceReply kTooManyTries{429, "TOO MANY TRIES"};
const ServiceReply kTooManyNewNames{429, "TOO MANY NEW NAMES"};

}  // namespace

ScoreService::ScoreService(ScoreStore& store, std::string motdPath, PasswordCost cost, LoginLimits limits)
    : store_(store), motdPath_(std::move(motdPath)), cost_(cost), guard_(limits) {}

// Reads at most 19 lines and drops a trailing CR, so a file saved with CR LF reads like one with
// LF; a file that cannot be opened gives no lines.
std::string ScoreService::MessageOfTheDay() const {
    std::vector<std::string> lines;
    std::ifstream file(motdPath_, std::ios::binary);
    std::string line;
    while (lines.size() < 19 && std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return MessageOfTheDayText(lines);
}

std::optional<Account> ScoreService::CheckPassword(const Credentials& who, ServiceReply& refusal) {
    // Preset so that every early return without its own refusal answers WRONG PASSWORD, an unknown
    // name included.
    refusal = kWrongPassword;
    auto account = store_.FindAccount(who.name);
    if (!account) return std::nullopt;
    // A player who passed lately goes on playing even while guesses keep the name refused.
    const bool remembered = passed_.Holds(who.name, who.password, account->passwordHash);
    metrics_.CountCache("login", remembered);
    if (remembered) return account;
    // The lockout is checked before a hash turn is taken, so a locked name costs no hash work; the
    // turn stays in scope across PasswordMatches.
    if (guard_.Locked(who.name)) {
        refusal = kTooManyTries;
        return std::nullopt;
    }
    const LoginGuard::HashTurn turn = guard_.TakeHashTurn();
    if (!turn) {
        refusal = kHashesBusy;
        return std::nullopt;
    }
    // A wrong guess leaves the player's remembered login alone: guesses must not log them out.
    if (!PasswordMatches(who.password, account->passwordHash)) {
        guard_.Failed(who.name);
        return std::nullopt;
    }
    guard_.Passed(who.name);
    passed_.Remember(who.name, who.password, account->passwordHash);
    return account;
}

// An unknown name is registered: first the address's allowance, then a hash under a turn scoped to
// the inner block, so the turn is out of scope before CreateAccount. An empty hash counts as a
// store error.
ServiceReply ScoreService::Login(int week, const std::string& payload, const std::string& address) {
    if (week != kGameWeek) return kUnknownWeek;
    const auto who = ReadLoginPayload(payload);
    if (!who || !ValidName(who->name) || !ValidPassword(who->password)) return kWrongPassword;
    if (!store_.FindAccount(who->name)) {
        if (!guard_.MayRegister(address)) return kTooManyNewNames;
        std::string hash;
        {
            const LoginGuard::HashTurn turn = guard_.TakeHashTurn();
            if (!turn) return kHashesBusy;
            hash = HashPassword(who->password, cost_);
        }
        if (hash.empty()) {
            metrics_.CountStoreError();
            return kStoreFailed;
        }
        // Two first logins of one name at once: the second finds it taken and is checked below.
        if (store_.CreateAccount(who->name, hash)) return {200, "Welcome!|" + MessageOfTheDay()};
    }
    ServiceReply refusal;
    if (!CheckPassword(*who, refusal)) return refusal;
    return {200, "Password Correct|" + MessageOfTheDay()};
}

// The password is checked before the record is validated. The cached table text is dropped only
// after the store accepts the record, so a failed write leaves it as it was.
ServiceReply ScoreService::Submit(int week, const std::string& payload) {
    if (week != kGameWeek) return kUnknownWeek;
    const auto submission = ReadSubmissionPayload(payload);
    if (!submission) return kRefused;
    ServiceReply refusal;
    const auto account = CheckPassword(submission->who, refusal);
    if (!account) return refusal;
    if (!ValidRecord(submission->record)) return kRefused;
    const int table = TableNumberOf(submission->record);
    if (!store_.AddRecord(account->id, week, table, submission->record)) {
        metrics_.CountStoreError();
        return kStoreFailed;
    }
    tables_.Drop(week, table);
    return {200, "OK"};
}

// The builder lambda lists verified or all records according to verifiedOnly_. Text fills hit,
// which the metrics count as a table cache hit or miss.
ServiceReply ScoreService::Table(int week, int table) {
    bool hit = false;
    std::string text = tables_.Text(
        week, table,
        [&] {
            return TableText(verifiedOnly_ ? store_.TopVerifiedRecords(week, table, kTableRows)
                                           : store_.TopRecords(week, table, kTableRows));
        },
        &hit);
    metrics_.CountCache("table", hit);
    return {200, std::move(text)};
}

// The listener runs on the verifier thread: it counts every result, drops the table a kept replay
// changed, and counts a failed keep as a store error.
void ScoreService::UseReplays(ReplayVerifier* verifier, bool verifiedOnly) {
    verifier_ = verifier;
    verifiedOnly_ = verifiedOnly;
    tables_.Clear();  // built under the rule before
    if (!verifier_) return;
    // A verified record can change its table: its text is built afresh at the next read.
    verifier_->OnChecked([this](const ReplayJob& job, const char* result) {
        metrics_.CountVerification(result);
        if (std::string_view(result) == "kept") tables_.Drop(job.week, job.table);
        if (std::string_view(result) == "failed") metrics_.CountStoreError();
    });
}

// Checks run in order: week, payload, password, record and a non-empty replay, size against
// kLongestReplayUpload, then a verifier; only then is the job built. Refusals from the header are
// counted here, and refusals from stepping are counted by the listener.
ServiceReply ScoreService::SubmitReplay(int week, const std::string& payload, const std::string& replay,
                                        const std::string& address) {
    if (week != kGameWeek) return kUnknownWeek;
    const auto submission = ReadSubmissionPayload(payload);
    if (!submission) return kRefused;
    ServiceReply refusal;
    const auto account = CheckPassword(submission->who, refusal);
    if (!account) return refusal;
    if (!ValidRecord(submission->record) || replay.empty()) return kRefused;
    if (replay.size() > kLongestReplayUpload) return {413, "TOO LARGE"};
    if (verifier_ == nullptr) return {503, "NOT CHECKING"};
    ReplayJob job;
    job.accountId = account->id;
    job.address = address;
    job.week = week;
    job.table = TableNumberOf(submission->record);
    job.record = submission->record;
    job.bytes = replay;
    std::string problem;
    switch (verifier_->Offer(std::move(job), &problem)) {
        case ReplayVerifier::Offered::Queued: return {202, "QUEUED"};
        case ReplayVerifier::Offered::Refused:
            metrics_.CountVerification("refused");
            return {400, "REFUSED: " + problem};
        case ReplayVerifier::Offered::Busy: return {503, "BUSY"};
        case ReplayVerifier::Offered::OverBudget: return {429, "TOO MANY CHECKS"};
    }
    // Reached only if Offer returns a value outside the four listed.
    return {503, "BUSY"};
}

ServiceReply ScoreService::ListedReplay(int week, int table, int rank) {
    if (week != kGameWeek) return kUnknownWeek;
    // Ranks run from 1 to kTableRows; verifiedOnly_ is passed on as it is for the table text.
    if (rank < 1 || rank > kTableRows) return kNoReplay;
    auto bytes = store_.ListedReplay(week, table, rank, verifiedOnly_);
    if (!bytes) return kNoReplay;
    return {200, std::move(*bytes), "application/octet-stream"};
}
