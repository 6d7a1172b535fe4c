// "Setup.ini" as a player may have edited it: read over the defaults, every
// binding named and read as the settings panel and the games do, then written
// and read again. The written file reads back to the same settings and
// bindings, and writing those again gives the same bytes.
#include "input/control_names.h"
#include "input/controls.h"
#include "platform/system.h"
#include "shell/settings.h"
#include "support/fuzz_support.h"

namespace {

std::string ReadWrittenFile() { return fuzzing::ReadBytes(fuzzing::DataFolder() / "Setup.ini"); }

void ReadFresh() {
    ResetSettings();
    ResetControls();
    platform::ChangeDir(fuzzing::DataFolder().string());
    ReadSetupFile();
}

void WriteFromGameFolder() {
    platform::ChangeDir(fuzzing::GameFolder().string());
    WriteSetupFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartHeadless();
    fuzzing::WriteBytes(fuzzing::DataFolder() / "Setup.ini", std::string(reinterpret_cast<const char*>(data), size));
    ReadFresh();
    const auto settings = Settings;
    const auto bindings = ControlTable;
    for (int slot = 0; slot <= 99; ++slot) {
        ControlName(ControlTable[slot]);
        ControlCodeDown(ControlTable[slot]);
        ControlDown(slot % 20, slot / 20 + 1);
    }

    WriteFromGameFolder();
    const std::string written = ReadWrittenFile();
    ReadFresh();
    if (Settings != settings) fuzzing::Finding("a setting changed on its way through the file");
    for (int slot = 0; slot <= 99; ++slot) {
        // Only bound slots (codes above 0) are written; the others read back as the defaults.
        if (bindings[slot] > 0 && ControlTable[slot] != bindings[slot])
            fuzzing::Finding("a binding changed on its way through the file");
    }
    WriteFromGameFolder();
    if (ReadWrittenFile() != written) fuzzing::Finding("writing the settings read back gives another file");
    return 0;
}
