/*
 * Forwards one idle pass to the platform's event-reading sleep.
 */
#include "display/idle_wait.h"

#include "platform/system.h"

void IdleWaitPass(int sleepMs) { platform::IdleSleepMs(sleepMs); }
