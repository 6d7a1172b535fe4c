// Memory figures for the diagnostics overlay, from glibc's allocator.
#include <malloc.h>

#include "platform/system.h"

namespace platform {
namespace {

// Bytes the allocator holds from the system: its heap arena plus the blocks
// it mapped on their own.
long long HeldFromSystem() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.arena) + static_cast<long long>(info.hblkhd);
}

}  // namespace

// Below this many free bytes in the heap nothing is handed back: the frame
// routine asks every other frame, and handing back a few pages only to take
// them again in the next frame costs the processor page faults for nothing.
constexpr long long kWorthReclaiming = 1 << 20;

// Returns free heap pages to the system; reports how much the allocator's
// holding from the system shrank (0 when it did not).
long long ReclaimMemory() {
    const struct mallinfo2 info = mallinfo2();
    if (static_cast<long long>(info.fordblks) < kWorthReclaiming) return 0;
    const long long before = static_cast<long long>(info.arena) + static_cast<long long>(info.hblkhd);
    malloc_trim(0);
    const long long after = HeldFromSystem();
    return before > after ? before - after : 0;
}

// Bytes handed out by the allocator and not yet freed, mapped blocks included.
long long MemoryInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}

}  // namespace platform
