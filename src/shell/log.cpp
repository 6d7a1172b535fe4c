#include "shell/log.h"

#include "platform/system.h"
#include "shell/identity.h"

namespace {
// The open "Debug.txt"; 0 before OpenLog and after CloseLog, when lines go nowhere.
platform::Handle logWriter = 0;
}  // namespace

void OpenLog() {
    CloseLog();
    logWriter = platform::OpenTextWriter("Debug.txt");
}

// Texts hold one byte per character, so every character is written as its
// low 8 bits simply by writing the bytes as they are.
void Log(const std::string& text) { platform::WriteTextLine(logWriter, text); }

void CloseLog() {
    platform::CloseTextWriter(logWriter);
    logWriter = 0;
}

void WriteLogBanner() {
    const std::string rule(28, '-');
    Log("Velmar's Cobblestone Engine");
    Log(rule);
    Log("Week #" + std::to_string(Identity().weekNumber));
    Log(rule);
    Log(WindowTitle());
    Log(rule);
    Log("");
    Log("Loading");
}
