/*
 * Grabs the display into a pixmap, sets every pixel opaque and shows a saving message. It then
 * writes a PNG under a dated name in the folder above the game's, returns to the game folder and
 * posts a notification. DatedShotName joins the title, kind, date and time, then strips the
 * characters listed in CleanFileName.
 */
#include "display/screenshot.h"

#include <cstdint>
#include <cstdio>

#include "display/assets.h"
#include "display/display_state.h"
#include "display/draw_helpers.h"
#include "display/notifications.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "shell/identity.h"
#include "shell/log.h"

namespace {

// "09 Dec 2012": English month names whatever the system's language, so the
// file names read the same on every machine.
std::string DateForFileName(const platform::LocalDateTime& now) {
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* month = (now.month >= 1 && now.month <= 12) ? months[now.month - 1] : "???";
    char text[32];
    std::snprintf(text, sizeof text, "%02d %s %04d", now.day, month, now.year);
    return text;
}

std::string TimeForFileName(const platform::LocalDateTime& now) {
    char text[32];
    // CleanFileName later drops the colons, so 18:35:01 ends up as 183501 in the file name.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return text;
}

// Saving at level 9 takes a moment, so the player is told first.
void ShowSavingMessage() {
    platform::SetFont(namedFonts[5]);
    DrawTextAligned(virtualWidth / 2, virtualHeight / 2 - 30, "Saving Screenshot", 1, 1);
    platform::SetFont(namedFonts[6]);
    DrawTextAligned(virtualWidth / 2, virtualHeight / 2 + 30, "Sometimes, this takes a while!", 1, 1);
    platform::Present(true);
}

}  // namespace

// PNG viewers would show a translucent picture where the back buffer kept alpha.
void MakeOpaque(platform::Handle pixmap) {
    const int width = platform::PixmapWidth(pixmap);
    const int height = platform::PixmapHeight(pixmap);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            platform::WritePixel(pixmap, x, y, platform::ReadPixel(pixmap, x, y) | 0xFF000000u);
}

std::string CleanFileName(const std::string& text) {
    static const std::string unsafe = "#',`.\\/:|*?\"";
    std::string cleaned;
    for (char c : text)
        if (unsafe.find(c) == std::string::npos) cleaned += c;
    return cleaned;
}

std::string DatedShotName(const std::string& kind, const std::string& extension) {
    const platform::LocalDateTime now = platform::LocalNow();
    // The extension is appended after cleaning because CleanFileName removes '.', which would turn
    // ".png" into "png".
    return CleanFileName(GameTitle() + " (" + kind + "_" + DateForFileName(now) + "_" + TimeForFileName(now) + ")") +
           extension;
}

void TakeScreenshot() {
    Log("");
    Log("\tScreenshot");
    // Moves one folder up so the file lands above the game folder. The ChangeDir(GameFolder()) at
    // the end must run on every path, or later loads would look in the wrong folder.
    platform::ChangeDir("..");
    Log("\tGrabbing Screenshot");
    const platform::Handle pixmap = platform::GrabPixmap(0, 0, displayWidth, displayHeight);
    ResetDrawState();
    MakeOpaque(pixmap);
    // Runs after the grab, so the saving message is not captured in the picture.
    ShowSavingMessage();

    const std::string name = DatedShotName("Screenshot", ".png");
    Log("\tSaving Screenshot : " + name);
    const bool saved = platform::SavePixmapPng(pixmap, name, 9);
    // The pixmap is freed whether or not the save succeeded; the result only reaches the log.
    platform::FreePixmap(pixmap);
    Log(std::string("\tSaved Screenshot ") + (saved ? "1" : "0"));
    Log("");
    platform::ChangeDir(GameFolder());
    AddNotification("Saved Screenshot", 1);
}
