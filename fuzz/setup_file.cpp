// "Setup.ini" as a player may have edited it: read over the defaults, every
// binding named and read as the settings panel and the games do, then written
// and read again. The written file reads back to the same settings and bound
// controls, and once written the file stays the same through every further
// reading and writing.
#include "input/control_names.h"
#include "input/controls.h"
#include "platform/system.h"
#include "shell/settings.h"
#include "shell/setup_file.h"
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
    ReadFresh();
    if (Settings != settings) fuzzing::Finding("a setting changed on its way through the file");
    for (int slot = 0; slot <= 99; ++slot) {
        // Only bound slots (codes above 0) are written; the others read back as the defaults.
        if (bindings[slot] > 0 && ControlTable[slot] != bindings[slot])
            fuzzing::Finding("a binding changed on its way through the file");
    }
    // Slots bound to nothing are not written and come back with their default
    // keys, so the file settles at its second writing.
    WriteFromGameFolder();
    const std::string settled = ReadWrittenFile();
    ReadFresh();
    WriteFromGameFolder();
    if (ReadWrittenFile() != settled) fuzzing::Finding("the written settings do not settle");
    return 0;
}
