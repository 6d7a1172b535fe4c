#include "protocol.h"

#include <string_view>

#include "scores/login_rules.h"
#include "scores/scramble.h"
#include "shell/text_fields.h"

namespace {

// Between a submitted record's fields and its best values.
const std::string kSubmissionSeparator = "|;]*-\xA3?O27pO8%|";
// The characters the game turns into "_" before it sends a login text.
constexpr std::string_view kReplacedInLogins = "*\"'-+&?{}[]~#\\/:;";
constexpr int kMaxMotdLines = 19;
constexpr size_t kLongestMotdLine = 120;
constexpr size_t kLongestTableName = 32;  // the table's name column
constexpr int64_t kHighestScore = 999999999999;  // the table shows 12 digits
// A timestamp counts 31-day months from year 0; this is well past year 9999.
constexpr int64_t kLatestTimestamp = 400000000000;

const std::string kFailed = "XXX";

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

bool IsHexPayload(const std::string& payload) {
    if (payload.empty() || payload.size() > kLongestPayload || payload.size() % 2 != 0) return false;
    return payload.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// A decimal number with an optional "-", at most 18 digits, nothing else.
std::optional<int64_t> Number(const std::string& text) {
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() - i > 18) return std::nullopt;
    if (text.find_first_not_of("0123456789", i) != std::string::npos) return std::nullopt;
    const int64_t value = std::stoll(text.substr(i));
    return i == 1 ? -value : value;
}

std::optional<int32_t> SmallNumber(const std::string& text) {
    const auto n = Number(text);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*n);
}

bool Showable(unsigned char c) { return (c >= 32 && c <= 126) || c >= 160; }

// Any code the game lets a player type into a login field: 32 to 255, but not "|".
bool LoginText(const std::string& text, size_t shortest, size_t longest) {
    if (text.size() < shortest || text.size() > longest) return false;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == '|') return false;
    return true;
}

// The game takes any reply that holds "<head>", in any letter case, for a web
// page and reads none of it; "<" and ">" of each become "(" and ")". The marks
// are found with the game's own case rule, so exactly what it would see goes.
void DefuseWebPageMarks(std::string& text) {
    static const std::string kMark = "<HEAD>";
    const std::string upper = UpperCase(text);  // same length, letter for letter
    for (size_t at = upper.find(kMark); at != std::string::npos; at = upper.find(kMark, at + 1)) {
        text[at] = '(';
        text[at + kMark.size() - 1] = ')';
    }
}

// The credential layer inside both payloads: "name|password" with the stored key.
std::optional<Credentials> ReadCredentials(const std::string& outerName, const std::string& scrambled) {
    if (!IsHexPayload(scrambled)) return std::nullopt;
    const std::string inner = Unscramble(scrambled, storedKey);
    if (inner == kFailed) return std::nullopt;
    const size_t bar = inner.find('|');
    if (bar == std::string::npos || inner.substr(0, bar) != outerName) return std::nullopt;
    return Credentials{outerName, inner.substr(bar + 1)};
}

}  // namespace

void BuildGameScrambleKey() {
    SetScrambleKeySource(kGameTitle, kGameWeek);
    BuildScrambleKey();
}

std::optional<Credentials> ReadLoginPayload(const std::string& payload) {
    if (!IsHexPayload(payload)) return std::nullopt;
    const std::string plain = Unscramble(payload);
    if (plain == kFailed) return std::nullopt;
    const auto parts = Split(plain, '|');
    if (parts.size() != 2) return std::nullopt;
    return ReadCredentials(parts[0], parts[1]);
}

std::optional<Submission> ReadSubmissionPayload(const std::string& payload) {
    if (!IsHexPayload(payload)) return std::nullopt;
    const std::string plain = Unscramble(payload);
    if (plain == kFailed) return std::nullopt;
    const size_t cut = plain.find(kSubmissionSeparator);
    if (cut == std::string::npos) return std::nullopt;
    const auto fields = Split(plain.substr(0, cut), '|');
    const auto bests = Split(plain.substr(cut + kSubmissionSeparator.size()), '|');
    if (fields.size() != 10 || bests.size() != 30) return std::nullopt;

    Submission s;
    const auto who = ReadCredentials(fields[0], fields[1]);
    if (!who) return std::nullopt;
    s.who = *who;
    GameRecord& r = s.record;
    const auto score = Number(fields[2]);
    const auto badges = SmallNumber(fields[4]);
    const auto timestamp = Number(fields[5]);
    const auto level = SmallNumber(fields[6]), mode = SmallNumber(fields[7]);
    const auto flags = SmallNumber(fields[8]), quit = SmallNumber(fields[9]);
    if (!score || !badges || !timestamp || !level || !mode || !flags || !quit) return std::nullopt;
    r.score = *score;
    r.name = TableName(fields[3], s.who.name);
    r.badges = *badges;
    r.timestamp = *timestamp;
    r.level = *level;
    r.mode = *mode;
    r.flags = *flags;
    r.quit = *quit;
    for (size_t k = 1; k <= 30; ++k) {
        const auto best = SmallNumber(bests[k - 1]);
        if (!best) return std::nullopt;
        r.best[k] = *best;
    }
    return s;
}

bool ValidName(const std::string& name) {
    if (!LoginText(name, kShortestLoginText, kLongestLoginName) || name.front() == ' ' || name.back() == ' ')
        return false;
    // Codes the tables drop (127 to 159) would let a name pass for another once listed.
    for (const char c : name)
        if (!Showable(static_cast<unsigned char>(c))) return false;
    return name.find_first_of(kReplacedInLogins) == std::string::npos;
}

bool ValidPassword(const std::string& password) {
    return LoginText(password, kShortestLoginText, kLongestPassword);
}

std::string TableName(const std::string& name, const std::string& loginName) {
    std::string kept;
    for (const char c : name)
        if (Showable(static_cast<unsigned char>(c)) && c != '|') kept += c;
    DefuseWebPageMarks(kept);
    kept = Trim(kept.substr(0, kLongestTableName));
    if (kept.empty() && !loginName.empty()) return TableName(loginName, "");
    return kept;
}

bool ValidRecord(const GameRecord& r) {
    if (r.score < 0 || r.score > kHighestScore) return false;
    if (r.timestamp <= 0 || r.timestamp > kLatestTimestamp) return false;
    if (r.badges < 0 || r.badges > 0xFFFF) return false;
    if (r.level < 0 || r.level > 9 || r.mode < 0 || r.mode > 99 || r.flags < 0 || r.flags > 999999) return false;
    if (r.quit != 0 && r.quit != 1) return false;
    for (size_t k = 1; k <= 30; ++k)
        if (r.best[k] < 0) return false;
    return true;
}

int TableNumberOf(const GameRecord& r) { return r.mode + r.level * 100 + r.flags * 1000; }

std::string TableText(const std::vector<GameRecord>& records) {
    std::string text;
    for (const GameRecord& r : records) {
        if (!text.empty()) text += "\n";
        // Names kept before these rules came in are made safe on the way out.
        text += std::to_string(r.score) + "|" + TableName(r.name, "") + "|" + std::to_string(r.badges) + "|" +
                std::to_string(r.timestamp) + "|" + std::to_string(r.level) + "|" + std::to_string(r.mode) + "|" +
                std::to_string(r.flags) + "|" + std::to_string(r.quit);
        // A proved record says the size its world was built for; the game reads eight fields and passes over it.
        if (!r.playedSize.empty()) text += "|" + r.playedSize;
        text += "\n";
        for (size_t k = 1; k <= 30; ++k) {
            if (k > 1) text += "|";
            text += std::to_string(r.best[k]);
        }
    }
    return text;
}

std::string MessageOfTheDayText(const std::vector<std::string>& lines) {
    std::string text;
    int count = 0;
    for (const std::string& line : lines) {
        if (++count > kMaxMotdLines) break;
        std::string shown;
        for (const char c : line.substr(0, kLongestMotdLine)) {
            if (c == '|') shown += '/';
            else if (Showable(static_cast<unsigned char>(c))) shown += c;
        }
        // The game stops at an empty line; a space keeps the gap and reads on.
        if (shown.find_first_not_of(' ') == std::string::npos) shown.assign(1, ' ');
        // A line of its own "-+-" would end the message early; the game trims
        // the message's first line before it looks, so spaces do not save one.
        if (Trim(shown) == "-+-") shown = "- + -";
        text += shown + "\n";
    }
    return text + "-+-";
}
