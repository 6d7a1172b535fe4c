// Memory figures and thread priority.
#include <windows.h>
#include <psapi.h>

#include "platform/system.h"

namespace platform {
// Windows' heap hands pages back by itself; there is nothing to ask for.
long long ReclaimMemory() { return 0; }

// The process's private bytes: what it has allocated and not freed, plus the
// heap's own spare pages.
long long MemoryInUse() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return 0;
    return static_cast<long long>(counters.PrivateUsage);
}

void LowerThisThreadsPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

}  // namespace platform
