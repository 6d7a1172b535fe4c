#pragma once
// One pass of a wait that draws nothing (key-release waits, the closing
// screen's waits): it sleeps, which also reads pending events, so the window
// stays responsive and releases are seen.

void IdleWaitPass(int sleepMs);
