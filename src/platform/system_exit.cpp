/*
 * Ends the process after shutting SDL down, or throws ProcessExit when the harness asks.
 */
#include <SDL.h>

#include <cstdlib>

#include "platform/harness.h"
#include "platform/harness_state.h"

namespace platform {

void ExitProcess(int code) {
    if (internal::Harness().throwOnExit) throw harness::ProcessExit{code};
    SDL_Quit();
    std::exit(code);
}

}  // namespace platform
