// Windows' key messages to the framework's codes: modifiers get their side,
// everything else passes as its virtual-key code.
#include <gtest/gtest.h>

#include "platform/win32/key_messages.h"

namespace {

using platform::win32::GameKeyCode;
using platform::win32::IsRepeat;

// lParam as Windows builds it: scancode in bits 16-23, extended key in bit 24.
intptr_t KeyWord(unsigned scancode, bool extended = false, bool wasDown = false) {
    return intptr_t((scancode << 16) | (extended ? 1u << 24 : 0u) | (wasDown ? 1u << 30 : 0u) | 1u);
}

TEST(KeyMessages, ModifiersGetTheirSideAndOtherKeysPass) {
    struct Case {
        const char* key;
        uintptr_t vk;
        intptr_t lParam;
        int expected;
    } cases[] = {
        {"left Shift", 0x10, KeyWord(0x2A), 160},
        {"right Shift", 0x10, KeyWord(0x36), 161},
        {"left Ctrl", 0x11, KeyWord(0x1D), 162},
        {"right Ctrl", 0x11, KeyWord(0x1D, true), 163},
        {"left Alt", 0x12, KeyWord(0x38), 164},
        {"AltGr", 0x12, KeyWord(0x38, true), 165},
        {"Z", 'Z', KeyWord(0x2C), 90},
        {"Escape", 0x1B, KeyWord(0x01), 27},
        {"left arrow", 0x25, KeyWord(0x4B, true), 37},
        {"numpad Enter", 0x0D, KeyWord(0x1C, true), 13},
        {"F12", 0x7B, KeyWord(0x58), 123},
        {"unnamed key", 0xFF, KeyWord(0x70), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GameKeyCode(c.vk, c.lParam), c.expected) << c.key;
}

TEST(KeyMessages, HeldKeyRepeatsAreTold) {
    EXPECT_FALSE(IsRepeat(KeyWord(0x2C)));
    EXPECT_TRUE(IsRepeat(KeyWord(0x2C, false, true)));
}

}  // namespace
