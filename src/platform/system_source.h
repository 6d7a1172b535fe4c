#pragma once
// Where the program takes its time, its date, what follows a shown frame, its
// waits for the disk and its exit from: the real machine, unless the test
// harness has put its own source in. This is the one place tests reach into
// the platform's time.
// Nothing outside src/platform/ includes this.
#include <cstdint>

#include "platform/system.h"

namespace platform::internal {

class SystemSource {
public:
    virtual ~SystemSource() = default;
    virtual uint32_t MilliSecs();
    virtual void Sleep(int ms);
    // A sleep of a wait that draws nothing (key-release waits, pauses).
    virtual void IdleSleep(int ms) { Sleep(ms); }
    virtual LocalDateTime Now();
    virtual void AfterPresent() {}
    // Waits until what was written to fd is on the disk; true when it is.
    virtual bool SyncToDisk(int fd);
    // Whether a sound file whose very bytes were decoded before may hand out
    // the samples decoded then instead of decoding again.
    virtual bool ReuseDecodedSounds() { return false; }
    [[noreturn]] virtual void Exit(int code);
};

SystemSource& Source();
// nullptr puts the real machine back.
void UseSource(SystemSource* source);

}  // namespace platform::internal
