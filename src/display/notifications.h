#pragma once
// Notifications: short messages at the bottom left that live 180 frames. Any
// part of the framework may add one; the frame routine draws them.
#include <cstdint>
#include <list>
#include <string>

class ment {
public:
    ment(const std::string& text, int code) : txt(text), c(code) {}
    int32_t tick = 0;
    std::string txt;
    int32_t c = 0;
};

extern std::list<ment> notifications;  // oldest first

void AddNotification(const std::string& text, int c);
void DrawNotifications();
void ResetNotifications();
