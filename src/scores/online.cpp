#include "scores/online.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "audio/effects.h"
#include "display/notifications.h"
#include "platform/input.h"
#include "platform/system.h"
#include "replays/replay.h"
#include "replays/replay_keeping.h"
#include "scores/http_client.h"
#include "scores/login_rules.h"
#include "scores/record_line.h"
#include "scores/score_table.h"
#include "scores/scramble.h"
#include "shell/clock.h"
#include "shell/identity.h"
#include "shell/text_fields.h"

int activeField = 0;
int previousActiveField = kNoActiveField;
bool enterLeftField = false;
std::list<Scores> onlineScores;
int loggedIn = 0;
int loginFailed = 0;
int refreshState = kRefreshIdle;
int submittedCount = 0;
std::array<std::string, 20> motdLines;
int motdCount = 0;
std::string loginServerRefusal;

namespace {

// Characters that would break the request's query string or the server's files.
constexpr std::string_view kUnsafeLoginCharacters = "*\"'-+&?{}[]~#\\/:;";
constexpr int kMaxMotdLines = 19;
constexpr int kTablePairs = 30;
constexpr int kBestCount = 30;
// A table entry's name is shown whole in the detail box; a server that sends
// a huge one gets it cut here.
constexpr size_t kLongestOnlineName = 64;
constexpr int kOnlineEffect = 99;
// Between a submitted record's fields and its best values; not the score file's separator.
const std::string kSubmissionSeparator = ";]*-\xA3?O27pO8%";

bool LoginRefused() { return LoginRefusal(loginName, loginPassword) != nullptr; }

// A replay the server was too busy to take, with the payload it went with.
struct PendingReplay {
    std::string payload, bytes;
    int32_t sentMs = 0;
    uint32_t waitMs = 0;
    int busyAnswers = 0;
};
std::optional<PendingReplay> pendingReplay;
// The first wait after a busy answer, doubled after each further one up to the
// longest; after the last try the replay goes with the player's next refresh.
constexpr uint32_t kFirstResendWaitMs = 30 * 1000, kLongestResendWaitMs = 10 * 60 * 1000;
constexpr int kResendTries = 6;

// The server's reason, as the player may read it: printable, and short.
std::string ShownReason(const std::string& text) {
    std::string shown;
    for (const char c : text.substr(0, 80))
        if (c >= 32 && c <= 126) shown += c;
    return Trim(shown);
}

std::string PostReplay(const std::string& payload, const std::string& bytes) {
    Thttp http;
    std::string reply;
    if (http.Open(scoreServerHost, 0, scoreServerPort))
        reply = http.PostBytes("/zidedor/replay.php?Week=" + std::to_string(Identity().weekNumber) + "&Input=" + payload,
                               bytes);
    http.Close();
    return ReplyBody(reply);
}

// What the player is told of a replay's answer, and whether it must go again.
void HandleReplayAnswer(const std::string& answer, const std::string& payload, const std::string& bytes) {
    const bool busy = answer.rfind("BUSY", 0) == 0 || answer.rfind("TOO MANY CHECKS", 0) == 0;
    if (answer.rfind("REFUSED", 0) == 0) {
        const size_t colon = answer.find(':');
        const std::string why = colon == std::string::npos ? "" : ShownReason(answer.substr(colon + 1));
        AddNotification("The score server refused your replay" + (why.empty() ? "" : ": " + why), 1);
    }
    if (!busy) {
        pendingReplay.reset();
        return;
    }
    PendingReplay next = pendingReplay && pendingReplay->bytes == bytes ? *pendingReplay : PendingReplay{};
    next.payload = payload;
    next.bytes = bytes;
    next.sentMs = ClockMs();
    next.busyAnswers += 1;
    if (next.busyAnswers > kResendTries) {
        pendingReplay.reset();
        AddNotification("The score server is still busy: your replay goes with your next refresh", 1);
        return;
    }
    next.waitMs = kFirstResendWaitMs;
    for (int k = 1; k < next.busyAnswers && next.waitMs < kLongestResendWaitMs; ++k) next.waitMs *= 2;
    next.waitMs = std::min(next.waitMs, kLongestResendWaitMs);
    pendingReplay = next;
    AddNotification("The score server is busy: your replay will be sent again", 1);
}

// Cleaned as every frame, and the name's spaces at either end dropped: the
// server keeps no name that starts or ends with one. Done only on sending,
// so a space can still be typed between two words.
void CleanBeforeSending() {
    CleanLoginFields();
    loginName = Trim(loginName);
}

// The credential layer, scrambled with the stored key.
std::string Credentials() { return Scramble(loginName + "|" + loginPassword, storedKey); }

// One request on a new connection; an unopened connection gives the empty reply.
std::string Request(const std::string& path) {
    Thttp http;
    std::string reply;
    if (http.Open(scoreServerHost, 0, scoreServerPort)) reply = http.Get(path);
    http.Close();
    return ReplyBody(reply);
}

std::string SubmissionRecordText(const Scores& r) {
    std::string text = std::to_string(r.Score) + "|" + r.Name + "|" + std::to_string(r.Badges) + "|" +
                       std::to_string(r.Timestamp) + "|" + std::to_string(r.Level) + "|" +
                       std::to_string(r.GameMode) + "|" + std::to_string(r.GameFlags) + "|" +
                       std::to_string(r.Quit) + "|" + kSubmissionSeparator + "|";
    for (int k = 1; k <= kBestCount; ++k) {
        if (k > 1) text += "|";
        text += std::to_string(r.Best[static_cast<size_t>(k)]);
    }
    return text;
}

// The fields are read in order, each once: a line of a megabyte costs one pass.
Scores TableEntry(const std::string& a, const std::string& b) {
    Scores entry;
    FieldReader field(a, "|");
    entry.Score = TextToLong(field.Next());
    entry.Name = Trim(field.Next()).substr(0, kLongestOnlineName);
    entry.Badges = AbsoluteInt(field.Next());
    entry.Timestamp = TextToLong(field.Next());
    entry.Level = AbsoluteInt(field.Next());
    entry.GameMode = -1 - AbsoluteInt(field.Next());
    entry.GameFlags = AbsoluteInt(field.Next());
    entry.Quit = AbsoluteInt(field.Next());
    FieldReader best(b, "|");
    for (int k = 1; k <= kBestCount; ++k) entry.Best[static_cast<size_t>(k)] = AbsoluteInt(best.Next());
    return entry;
}

void SubmitLocalBest() {
    ++submittedCount;
    CleanBeforeSending();  // before the payload is made, so what is sent is what is shown
    const std::string payload = SubmissionPayload();
    SubmitScore(payload);
    SendBestReplay(payload);
}

// The game's week number names its tables on the server.
std::string WeekText() { return std::to_string(Identity().weekNumber); }

}  // namespace

std::string CleanLoginText(const std::string& text) {
    std::string clean = text;
    for (char& c : clean) {
        if (kUnsafeLoginCharacters.find(c) != std::string_view::npos) c = '_';
    }
    return clean;
}

void CleanLoginFields() {
    loginName = CleanLoginText(loginName);
    loginPassword = CleanLoginText(loginPassword);
}

std::string ReplyBody(const std::string& reply) {
    std::string body;
    bool copying = false;
    for (size_t i = 0; i < reply.size(); ++i) {
        if (reply.compare(i, 2, "\n\n") == 0) {
            copying = !copying;
            i += 2;
            if (i >= reply.size()) break;
        }
        if (copying) body += reply[i];
    }
    return body;
}

std::string LoginPayload() { return Scramble(loginName + "|" + Credentials()); }

std::string SubmissionPayload() {
    const Scores record = localBest ? *localBest : Scores{};
    return Scramble(loginName + "|" + Credentials() + "|" + SubmissionRecordText(record));
}

int TableNumber() { return currentGameMode + currentLevel * 100 + currentGameFlags * 1000; }

std::string LoginRequest(const std::string& payload) {
    CleanBeforeSending();
    if (LoginRefused()) return "WRONG PASSWORD";
    return Request("/zidedor/login.php?week=" + WeekText() + "&input=" + payload);
}

std::string SubmitScore(const std::string& payload) {
    CleanBeforeSending();
    if (LoginRefused()) return "WRONG PASSWORD";
    return Request("/zidedor/scores.php?Week=" + WeekText() + "&Input=" + payload);
}

std::string FetchTable(int tableNumber) {
    CleanLoginFields();
    return Request("/zidedor/tables/" + WeekText() + "/" + std::to_string(tableNumber) + ".txt");
}

std::string SendBestReplay(const std::string& payload) {
    if (!localBest || LoginRefused()) return {};
    std::string bytes;
    Replay replay;
    if (platform::ReadFileBytes(BestReplayFile(currentGameMode), kReplayMaxBytes, bytes) != platform::FileRead::Read ||
        DecodeReplay(bytes, replay) != ReplayProblem::None || replay.score != localBest->Score)
        return {};
    const std::string answer = PostReplay(payload, bytes);
    HandleReplayAnswer(answer, payload, bytes);
    return answer;
}

void ResendReplayWhenDue() {
    if (!pendingReplay || loggedIn != 1 || platform::ElapsedMs(pendingReplay->sentMs, ClockMs()) < pendingReplay->waitMs)
        return;
    const PendingReplay due = *pendingReplay;
    HandleReplayAnswer(PostReplay(due.payload, due.bytes), due.payload, due.bytes);
}

bool ReplayResendPending() { return pendingReplay.has_value(); }

std::string FetchListedReplay(int tableNumber, int rank, std::string& problem) {
    Thttp http;
    std::string reply;
    if (http.Open(scoreServerHost, 0, scoreServerPort))
        reply = http.GetBytes("/zidedor/replays/" + WeekText() + "/" + std::to_string(tableNumber) + "/" +
                              std::to_string(rank) + ".rpl");
    http.Close();
    const size_t bodyStart = reply.find("\r\n\r\n");
    if (reply.empty() || bodyStart == std::string::npos) {
        problem = "the score server " + scoreServerHost + " did not answer";
        return {};
    }
    // "HTTP/1.x 200 ..." is the one answer that carries the file.
    if (reply.compare(0, 5, "HTTP/") != 0 || reply.find(" 200 ") != reply.find(' ')) {
        problem = "the score server has no replay at rank " + std::to_string(rank) + " of that table";
        return {};
    }
    return reply.substr(bodyStart + 4);
}

int ReadMessageOfTheDay(const std::string& body) {
    FieldReader lines(TextField(body, "|", 2), "\n");
    motdCount = 0;
    int read = 0;
    // Nothing past the last line kept can change what is shown, so reading
    // stops there: a server that answers with endless short lines costs no
    // more than one that sends 19.
    while (motdCount < kMaxMotdLines) {
        const std::string line = lines.Next();
        ++read;
        if (line.empty() || line == "-+-") break;
        motdLines[static_cast<size_t>(++motdCount)] = Trim(line);
    }
    return read;
}

bool TryLogin() {
    loginFailed = 1;
    refreshState = kRefreshIdle;
    CleanBeforeSending();  // before the payload is made, so what is sent is what is shown
    const std::string body = LoginRequest(LoginPayload());
    loginServerRefusal.clear();
    if (body.compare(0, 16, "Password Correct") != 0 && body.compare(0, 8, "Welcome!") != 0) {
        for (const char* said : {"BUSY", "TOO MANY TRIES", "TOO MANY NEW NAMES"})
            if (body == said) loginServerRefusal = said;
        return false;
    }
    loggedIn = 1;
    loginFailed = 0;
    refreshState = kRefreshPurgeDue;
    ReadMessageOfTheDay(body);
    return true;
}

void PurgeCurrentSelection() {
    onlineScores.remove_if([](const Scores& s) {
        return s.GameMode == -1 - currentGameMode && s.Level == currentLevel && s.GameFlags == currentGameFlags;
    });
    refreshState = kRefreshFetchDue;
}

void FetchAndSubmit() {
    PlayEffect(kOnlineEffect, 0.5f, 1, 0);
    const std::string body = FetchTable(TableNumber());
    if (UpperCase(body).find("<HEAD>") != std::string::npos) {
        // The server sent a page instead of a table.
        if (localBest) SubmitLocalBest();
    } else {
        int count = 0;
        FieldReader lines(body, "\n");
        for (int k = 1; k <= kTablePairs; ++k) {
            const std::string a = lines.Next();
            const std::string b = lines.Next();
            if (a.find('|') == std::string::npos) continue;
            ++count;
            onlineScores.push_back(TableEntry(a, b));
            // The first entry the local best reaches is where it would place.
            if (localBest && submittedCount == 0 && localBest->Score >= onlineScores.back().Score) SubmitLocalBest();
        }
        // A table with free places takes any score.
        if (count < kTablePairs && submittedCount == 0 && localBest) SubmitLocalBest();
        SortNewestFirst(localScores);
        SortNewestFirst(onlineScores);
    }
    PlayEffect(kOnlineEffect, 1, 1, 0);
    refreshState = kRefreshDone;
}

void ResetOnline() {
    activeField = kNoActiveField;
    onlineScores.clear();
    loggedIn = loginFailed = refreshState = submittedCount = 0;
    motdLines.fill({});
    motdCount = 0;
    loginServerRefusal.clear();
    pendingReplay.reset();
    previousActiveField = kNoActiveField;
    enterLeftField = false;
}
