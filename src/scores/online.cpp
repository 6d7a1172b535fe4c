#include "scores/online.h"

#include <string_view>

#include "audio/effects.h"
#include "platform/input.h"
#include "scores/http_client.h"
#include "scores/online_tab.h"
#include "scores/record_line.h"
#include "scores/score_table.h"
#include "scores/scramble.h"
#include "shell/identity.h"
#include "shell/text_fields.h"

int activeField = 0;
std::string scoreServerHost;
int scoreServerPort = 80;
std::list<Scores> onlineScores;
int loggedIn = 0;
int loginFailed = 0;
int refreshState = 0;
int submittedCount = 0;
std::array<std::string, 20> motdLines;
int motdCount = 0;

namespace {

// Characters that would break the request's query string or the server's files.
constexpr std::string_view kUnsafeLoginCharacters = "*\"'-+&?{}[]~#\\/:;";
constexpr size_t kShortestLogin = 4;
constexpr int kMaxMotdLines = 19;
constexpr int kTablePairs = 30;
constexpr int kBestCount = 30;
// A table entry's name is shown whole in the detail box; a server that sends
// a huge one gets it cut here.
constexpr size_t kLongestOnlineName = 64;
constexpr int kOnlineEffect = 99;
// Between a submitted record's fields and its best values; not the score file's separator.
const std::string kSubmissionSeparator = ";]*-\xA3?O27pO8%";

bool LoginTooShort() { return loginName.size() < kShortestLogin || loginPassword.size() < kShortestLogin; }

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

Scores TableEntry(const std::string& a, const std::string& b) {
    Scores entry;
    entry.Score = TextToLong(TextField(a, "|", 1));
    entry.Name = Trim(TextField(a, "|", 2)).substr(0, kLongestOnlineName);
    entry.Badges = AbsoluteInt(TextField(a, "|", 3));
    entry.Timestamp = TextToLong(TextField(a, "|", 4));
    entry.Level = AbsoluteInt(TextField(a, "|", 5));
    entry.GameMode = -1 - AbsoluteInt(TextField(a, "|", 6));
    entry.GameFlags = AbsoluteInt(TextField(a, "|", 7));
    entry.Quit = AbsoluteInt(TextField(a, "|", 8));
    for (int k = 1; k <= kBestCount; ++k) entry.Best[static_cast<size_t>(k)] = AbsoluteInt(TextField(b, "|", k));
    return entry;
}

void SubmitLocalBest() {
    ++submittedCount;
    CleanLoginFields();  // before the payload is made, so what is sent is what is shown
    SubmitScore(SubmissionPayload());
}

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
    CleanLoginFields();
    if (LoginTooShort()) return "WRONG PASSWORD";
    return Request("/zidedor/login.php?week=" + std::to_string(WeekNumber) + "&input=" + payload);
}

std::string SubmitScore(const std::string& payload) {
    CleanLoginFields();
    if (LoginTooShort()) return "WRONG PASSWORD";
    return Request("/zidedor/scores.php?Week=" + std::to_string(WeekNumber) + "&Input=" + payload);
}

std::string FetchTable(int tableNumber) {
    CleanLoginFields();
    return Request("/zidedor/tables/" + std::to_string(WeekNumber) + "/" + std::to_string(tableNumber) + ".txt");
}

void ReadMessageOfTheDay(const std::string& body) {
    const std::string message = TextField(body, "|", 2);
    motdCount = 0;
    for (int k = 1;; ++k) {
        const std::string line = TextField(message, "\n", k);
        if (line.empty() || line == "-+-") break;
        if (motdCount < kMaxMotdLines) motdLines[static_cast<size_t>(++motdCount)] = Trim(line);
    }
}

bool TryLogin() {
    loginFailed = 1;
    refreshState = 0;
    CleanLoginFields();  // before the payload is made, so what is sent is what is shown
    const std::string body = LoginRequest(LoginPayload());
    if (body.compare(0, 16, "Password Correct") != 0 && body.compare(0, 8, "Welcome!") != 0) return false;
    loggedIn = 1;
    loginFailed = 0;
    refreshState = 1;
    ReadMessageOfTheDay(body);
    return true;
}

void PurgeCurrentSelection() {
    onlineScores.remove_if([](const Scores& s) {
        return s.GameMode == -1 - currentGameMode && s.Level == currentLevel && s.GameFlags == currentGameFlags;
    });
    refreshState = 2;
}

void FetchAndSubmit() {
    PlayEffect(kOnlineEffect, 0.5f, 1, 0);
    const std::string body = FetchTable(TableNumber());
    if (UpperCase(body).find("<HEAD>") != std::string::npos) {
        // The server sent a page instead of a table.
        if (localBest) SubmitLocalBest();
    } else {
        int count = 0;
        for (int k = 1; k <= kTablePairs; ++k) {
            const std::string a = TextField(body, "\n", 2 * k - 1);
            const std::string b = TextField(body, "\n", 2 * k);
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
    refreshState = 3;
}

void ResetOnline() {
    activeField = 0;
    onlineScores.clear();
    loggedIn = loginFailed = refreshState = submittedCount = 0;
    motdLines.fill({});
    motdCount = 0;
    ResetLoginForm();
}
