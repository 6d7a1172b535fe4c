// Reading and writing "nuscores.dat": the login line scrambled with the stored
// key, then one record per line scrambled with the built key, newest first.
#include <vector>

#include "platform/system.h"
#include "scores/record_line.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "shell/log.h"
#include "shell/text_fields.h"

namespace {

const std::string kScoreFile = "nuscores.dat";

}  // namespace

bool scoreFileUnreadable = false;
bool scoresLoaded = false;

void LoadScores() {
    // Every display setup reloads the assets, this file among them; reading it
    // again would drop the games played since start-up, which are only saved
    // at closing. So the file is read once per run.
    if (scoresLoaded) return;
    scoresLoaded = true;
    if (!platform::FileExists(kScoreFile)) return;
    std::vector<std::string> lines;
    if (!platform::ReadTextLines(kScoreFile, lines)) {
        scoreFileUnreadable = true;
        localScores.clear();
        Log("\tCould not read " + kScoreFile + "; it is kept untouched and the table starts empty");
        return;
    }
    const std::string login = Unscramble(lines.empty() ? "" : lines[0], storedKey);
    loginName = TextField(login, "|", 1);
    loginPassword = TextField(login, "|", 2);

    localScores.clear();
    bool first = true;
    for (size_t i = 1; i < lines.size(); ++i) {
        // Every longer line must verify; a damaged one reads "XXX" and is
        // skipped. Lines of one or two characters cannot be scrambled text
        // and are read as they stand.
        const std::string& line = lines[i];
        Scores record;
        if (!ReadRecordLine(line.size() <= 2 ? line : Unscramble(line), record)) continue;
        if (first) playerName = record.Name;
        first = false;
        localScores.push_back(record);
    }
    // One stable sort at the end orders the records exactly as sorting after each one would.
    SortNewestFirst(localScores);
}

void SaveScores() {
    if (scoreFileUnreadable) {
        Log("\tScores not saved: " + kScoreFile + " could not be read at start-up");
        return;
    }
    SortNewestFirst(localScores);
    std::vector<std::string> lines;
    lines.push_back(Scramble(loginName + "|" + loginPassword, storedKey));
    for (const Scores& record : localScores) {
        if (record.GameMode >= 0) lines.push_back(Scramble(RecordLineText(record)));
    }
    // The old file is replaced only once the new one is complete.
    if (!platform::WriteTextLinesAtomic(kScoreFile, lines)) {
        Log("\tCould not write " + kScoreFile + "; the previous scores are kept");
    }
}
