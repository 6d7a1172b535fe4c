// Whether this build can start threads: a build for a system without them
// (the browser's, which has no shared memory on an ordinary static host)
// says so when it is compiled.
#include "platform/system.h"

namespace platform {

bool CanStartThreads() {
#ifdef HERON_WITHOUT_THREADS
    return false;
#else
    return true;
#endif
}

}  // namespace platform
