#pragma once
// What the game sends and what it reads back: the scrambled login and
// submission payloads, and the texts of the replies.
#include <optional>
#include <string>
#include <vector>

#include "score_store.h"

// The game's week number and full title: its payloads are scrambled with a key made from them.
inline constexpr int kGameWeek = 290;
inline constexpr const char* kGameTitle = "One Heron Wren";
// Records per table reply.
inline constexpr int kTableRows = 30;
// No payload of the game comes near this many hexadecimal digits.
inline constexpr size_t kLongestPayload = 4096;

struct Credentials {
    std::string name, password;
};
struct Submission {
    Credentials who;
    GameRecord record;
};

// Both layers must verify and the inner name must be the outer one.
// The built key of the game's payloads, made from its title and week number.
void BuildGameScrambleKey();
std::optional<Credentials> ReadLoginPayload(const std::string& payload);
// As the login, and the record must have every field, all of them numbers
// where numbers belong; nullopt otherwise. Ranges are checked by ValidRecord.
std::optional<Submission> ReadSubmissionPayload(const std::string& payload);

// Within the login bounds the game checks before sending (scores/login_rules.h),
// of codes 32 to 126 and 160 to 255 (the ones a table can show), none of the
// characters the game replaces in login texts, no "|", no space at either end.
bool ValidName(const std::string& name);
// Within the login bounds, codes 32 to 255, no "|".
bool ValidPassword(const std::string& password);
// Scores, modes and flags in the ranges a game can give.
bool ValidRecord(const GameRecord& record);

// A record's name as the tables carry it. Names are rewritten, never refused:
// the game does not read the answer to a submission, so a refused record
// would vanish without a word, and it could not be mended without a new
// game. The rules make the game read back what the player meant:
//  - codes the game cannot show (below 32, 127 to 159) and "|" are dropped;
//  - every "<head>", in any letter case, becomes "(head)" with its letters
//    kept, since the game takes a table holding one for a web page;
//  - cut to 32 characters, then spaces at either end dropped (the game trims
//    names as it reads them);
//  - a name left empty becomes the player's login name, under the same rules.
// Applied on the way in and again on the way out, for names kept before.
std::string TableName(const std::string& name, const std::string& loginName);

// The table the game reads the record under: mode + level * 100 + flags * 1000.
int TableNumberOf(const GameRecord& record);
// Two lines per record, fields by "|", no empty line (an empty line ends the game's reading).
std::string TableText(const std::vector<GameRecord>& records);
// The operator's message lines as the game reads them after the login answer's "|":
// at most 19 lines, each line's "|" made "/", an empty line sent as one space, "-+-" last.
std::string MessageOfTheDayText(const std::vector<std::string>& lines);
