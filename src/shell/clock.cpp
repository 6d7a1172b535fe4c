/*
 * Reads the platform's millisecond counter as a signed 32-bit value.
 */
#include "shell/clock.h"

int32_t ClockMs() { return static_cast<int32_t>(platform::MilliSecs()); }
