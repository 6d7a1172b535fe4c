// "nuscores.dat" as a player's disk may hold it: the loader reads it, the
// score table shows what it read, and saving then loading again gives back
// the very same records and login. The input's lines are scrambled here with
// the right keys (as the program writes them) or left as they are, so the
// fuzzer reaches the record reader past the checksums.
#include <filesystem>
#include <list>
#include <vector>

#include "scores/record_line.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "shell/text_fields.h"
#include "support/fuzz_support.h"
#include "support/score_panel.h"

namespace {

bool SameRecord(const Scores& a, const Scores& b) {
    return a.Score == b.Score && a.Timestamp == b.Timestamp && a.Badges == b.Badges && a.Name == b.Name &&
           a.Best == b.Best && a.Level == b.Level && a.GameMode == b.GameMode && a.GameFlags == b.GameFlags &&
           a.Quit == b.Quit;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

void LoadFresh() {
    ResetScores();
    ResetScoreTable();
    LoadScores();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::OpenDisplayBeforeInputs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartWithDisplay();
    fuzzing::Decisions take(data, size);
    const uint8_t how = take.Byte();
    const bool scrambleLogin = how & 1, scrambleRecords = how & 2, carriageReturns = how & 4;
    std::vector<std::string> lines = SplitLines(take.Rest());
    std::string file;
    file.reserve(size * 3 + lines.size() * 30);  // scrambled lines more than double
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 && scrambleLogin) {
            file += Scramble(lines[i], storedKey);
        } else if (i > 0 && scrambleRecords) {
            file += Scramble(lines[i]);
        } else {
            file += lines[i];
        }
        file += carriageReturns ? "\r\n" : "\n";
    }
    static const std::filesystem::path scoreFile = fuzzing::GameFolder() / "nuscores.dat";
    fuzzing::WriteBytes(scoreFile, file);

    LoadFresh();
    if (scoreFileUnreadable) fuzzing::Finding("a readable score file was taken as unreadable");
    for (const Scores& record : localScores) {
        if (record.Name.find('|') != std::string::npos) fuzzing::Finding("a loaded name holds a '|'");
    }
    fuzzing::Decisions panel(reinterpret_cast<const uint8_t*>(lines.back().data()), lines.back().size());
    fuzzing::ShowScorePanels(localScores, panel);

    SaveScores();
    const std::list<Scores> saved = localScores;
    // The login line is read back field by field like any line, so a password
    // ending in spaces comes back without them; nothing else may change.
    const std::string savedLogin = loginName + "|" + loginPassword;
    LoadFresh();
    if (loginName != TextField(savedLogin, "|", 1) || loginPassword != TextField(savedLogin, "|", 2))
        fuzzing::Finding("the login changed on saving");
    if (localScores.size() != saved.size()) fuzzing::Finding("records were lost or gained on saving");
    auto loaded = localScores.begin();
    for (const Scores& record : saved) {
        if (!SameRecord(record, *loaded++)) fuzzing::Finding("a record changed on saving");
    }
    // Nothing of this input stays allocated: libFuzzer runs an input again,
    // only to look for leaks, whenever it ends with more allocations than frees.
    ResetScores();
    ResetScoreTable();
    return 0;
}
