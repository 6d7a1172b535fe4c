// Threads that work in the background of the frame loop.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/system.h"

namespace platform {

// On Linux a thread has a niceness of its own: setting it for this thread's id
// leaves the rest of the program as it was. Failure only means it stays equal.
void LowerThisThreadsPriority() {
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, thread, 10);
}

}  // namespace platform
