#pragma once
// One pass of a wait that draws nothing (key-release waits, the closing
// screen's waits): it sleeps, which also reads pending events, so the window
// stays responsive and releases are seen.
#include <functional>

void IdleWaitPass(int sleepMs);

// Called after every idle pass when set; tests script input from here, since
// no frame is presented while such a wait runs.
extern std::function<void()> idleWaitHook;
