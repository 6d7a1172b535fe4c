#include "display/frame.h"
// STUB
std::list<ment> notifications;
int frameToggle = 0, settingsOpen = 0, overlayOn = 0, pauseState = 0;
int pointerX = 0, pointerY = 0;
int32_t lastFrameMs = 0;
int frameMs = 16, smoothedFps = 60;
long long reclaimedBytes = 0;
int FinishFrame(int) { return 0; }
void AddNotification(const std::string& text, int c) { notifications.emplace_back(text, c); }
void ResetFrameState() {}
