// Ending the process on the real machine.
#include <SDL.h>

#include <cstdlib>

#include "platform/system_source.h"

namespace platform::internal {

void SystemSource::Exit(int code) {
    SDL_Quit();
    std::exit(code);
}

}  // namespace platform::internal
