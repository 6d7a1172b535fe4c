#include "scores/name_entry.h"

#include <cstdint>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/idle_wait.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "scores/record_line.h"
#include "scores/scores.h"
#include "shell/clock.h"
#include "shell/random.h"

namespace {


// Texts are one byte per character and "|" cuts the fields of a score record
// and of the login line, so only Latin-1 characters other than "|" are taken.
bool Typeable(int code) { return code >= 32 && code <= 255 && code != '|'; }

bool AnyEndKeyHeld() {
    return platform::KeyDown(key::Escape) || platform::KeyDown(key::Enter) || platform::MouseDown(1);
}

// A window close ends the wait too; the next frame routine then handles it.
void WaitForEndKeysReleased() {
    while (AnyEndKeyHeld() && !platform::CloseRequested()) IdleWaitPass(1);
}

void TypeIntoPlayerName() {
    playerName = TextEntry(playerName);
    // A name holding the record separator would cut its own record short.
    if (playerName.find(kRecordSeparator) != std::string::npos) playerName.pop_back();
}

void NameEntryFrame() {
    const int vw = platform::VirtualWidth(), vh = platform::VirtualHeight();
    ClearFrame(1);
    DrawBackground();
    TypeIntoPlayerName();
    SetColourAlpha(0, 255, 0);
    platform::SetFont(namedFonts[6]);
    DrawTextAligned(vw / 2, vh / 2 - 100, "Enter Your Name", 1, 1);
    platform::SetFont(namedFonts[5]);
    // Centred on the name alone, so the cursor hangs off its right end.
    // Taken unsigned, so the blink keeps its rhythm when the clock wraps.
    const std::string cursor = uint32_t(ClockMs()) % 600 < 300 ? "_" : " ";
    DrawTextAligned(vw / 2 - platform::TextWidth(playerName) / 2, vh / 2, playerName + cursor, 0, 1);
}

}  // namespace

std::string TextEntry(const std::string& text) {
    std::string out = text;
    // 0 means nothing was typed, which Typeable refuses too.
    const int code = platform::TakeTypedChar();
    if (Typeable(code)) out += static_cast<char>(code);
    if (platform::KeyHit(key::Backspace) && !out.empty()) out.pop_back();
    return out;
}

void EnterName() {
    platform::FlushKeys();
    WaitForEndKeysReleased();
    for (;;) {
        NameEntryFrame();
        FinishFrame(1);
        if (platform::KeyHit(key::Enter) || platform::MouseDown(1) || platform::KeyDown(key::Escape)) break;
    }
    SeedRandom(ClockMs());
    WaitForEndKeysReleased();
}
