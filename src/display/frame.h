#pragma once
// The frame routine every screen ends its frame with, and the notifications.
#include <cstdint>
#include <list>
#include <string>

// A notification: shown for 180 frames at the bottom left.
class ment {
public:
    ment(const std::string& text, int code) : txt(text), c(code) {}
    int32_t tick = 0;
    std::string txt;
    int32_t c = 0;
};

extern std::list<ment> notifications;  // oldest first
extern int frameToggle;
extern int settingsOpen;
extern int overlayOn;
extern int pauseState;  // 0 no game, 1 pause available, 2 pause menu running
extern int pointerX, pointerY;
extern int32_t lastFrameMs;
extern int frameMs;
extern int smoothedFps;
extern long long reclaimedBytes;

// Returns the pause menu's result when it ran in this call (1 or 99), else 0.
int FinishFrame(int showPointer);
void AddNotification(const std::string& text, int c);
// Back to the start values (tests).
void ResetFrameState();

// Parts of the frame routine, each in its own file.
void DrawOverlay();
void DrawNotifications();
void ResetNotifications();
