// One plain record line, as unscrambling hands it over: read, written back and
// read again with every field equal, then shown in the score table.
#include <list>

#include "scores/record_line.h"
#include "support/fuzz_support.h"
#include "support/score_panel.h"

namespace {

bool SameRecord(const Scores& a, const Scores& b) {
    return a.Score == b.Score && a.Timestamp == b.Timestamp && a.Badges == b.Badges && a.Name == b.Name &&
           a.Best == b.Best && a.Level == b.Level && a.GameMode == b.GameMode && a.GameFlags == b.GameFlags &&
           a.Quit == b.Quit;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::OpenDisplayBeforeInputs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartWithDisplay();
    fuzzing::Decisions take(data, size);
    const int panelChoices = take.Between(0, 7);  // bytes kept for the panel, from the back
    std::string plain = take.Rest();
    const std::string panelBytes = plain.substr(plain.size() - std::min<size_t>(plain.size(), panelChoices));
    plain.resize(plain.size() - panelBytes.size());

    Scores record;
    if (!ReadRecordLine(plain, record)) return 0;
    Scores again;
    if (!ReadRecordLine(RecordLineText(record), again)) fuzzing::Finding("a written record line is no record");
    if (!SameRecord(record, again)) fuzzing::Finding("a record changed on its way through the file");

    std::list<Scores> list{record, again};
    fuzzing::Decisions panel(reinterpret_cast<const uint8_t*>(panelBytes.data()), panelBytes.size());
    fuzzing::ShowScorePanels(list, panel);
    return 0;
}
