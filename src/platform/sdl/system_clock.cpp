// The real machine's millisecond counter and sleep, on SDL's clock.
#include <SDL.h>

#include "platform/system_source.h"

namespace platform::internal {

uint32_t SystemSource::MilliSecs() { return static_cast<uint32_t>(SDL_GetTicks64()); }

void SystemSource::Sleep(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

}  // namespace platform::internal

uint32_t platform::LoadingShownBeforeStartMs() { return 0; }
