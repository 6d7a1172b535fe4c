#include "display/idle_wait.h"

#include "platform/system.h"

std::function<void()> idleWaitHook;

void IdleWaitPass(int sleepMs) {
    platform::SleepMs(sleepMs);
    if (idleWaitHook) idleWaitHook();
}
