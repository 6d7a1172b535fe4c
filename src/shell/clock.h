#pragma once
// The framework's millisecond clock: the platform's wrapping 32-bit counter,
// kept as a signed number the way the frame times and seeds store it. Time
// between two readings goes through platform::ElapsedMs, which stays right
// when the counter wraps.
#include <cstdint>

#include "platform/system.h"

int32_t ClockMs();
