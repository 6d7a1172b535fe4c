/*
 * Tests the name-entry screen through the harness's scripted input. TextEntry handles one frame of
 * editing on a string: it adds at most one typed character, then removes at most one byte for a
 * backspace. EnterName runs such frames and draws a prompt until Enter, mouse button 1 or Escape
 * ends it, and leaves the name in the global playerName. Frame hooks give input by frame number,
 * and idle hooks release what is held so the closing wait can end. The fixture is shared with the
 * other score screens.
 */
#include "scores/name_entry.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/testing/draw_recorder.h"
#include "platform/testing/harness.h"
#include "scores/record_line.h"
#include "screen_fixture.h"

namespace {


using NameEntryTest = ScoreScreenTest;

TEST_F(NameEntryTest, TextEntryTakesOneCharacterAndOneBackspacePerFrame) {
    struct Case {
        std::string before;
        int typed;  // 0: nothing typed
        bool backspace;
        std::string after;
    };
    // In the case with both 'c' and backspace, the character is added before the backspace acts,
    // so it is 'c' that goes. With the refused '|' plus a backspace, nothing is added and 'b' is
    // removed.
    const Case cases[] = {
        {"ab", 'c', false, "abc"},
        {"a", 0, true, ""},
        {"", 0, true, ""},
        {"abc", 0, true, "ab"},
        {"ab", 'c', true, "ab"},  // typed and rubbed out in the same frame
        {"ab", ' ', false, "ab "},
        {"ab", 0xE9, false, "ab\xE9"},  // Latin-1 letters are kept as one byte
        {"ab", 0xFF, false, "ab\xFF"},
        // Refused: control codes, characters beyond one byte, and the field separator.
        {"ab", 9, false, "ab"},
        {"ab", 0x263A, false, "ab"},
        {"ab", 0x100, false, "ab"},
        {"ab", '|', false, "ab"},
        {"ab", '|', true, "a"},
    };
    for (const auto& c : cases) {
        // Clears any queued input so each case sees only its own keys.
        platform::FlushKeys();
        if (c.typed != 0) platform::harness::TypeCharacter(c.typed);
        if (c.backspace) {
            // A press and a release in the same frame still count as one backspace.
            platform::harness::SetKey(key::Backspace, true);
            platform::harness::SetKey(key::Backspace, false);
        }
        EXPECT_EQ(TextEntry(c.before), c.after) << "'" << c.before << "' + " << c.typed;
    }
    // Only one character per frame: the second waits for the next.
    platform::harness::TypeText("xy");
    // TypeText queues both characters; each TextEntry call takes one of them.
    EXPECT_EQ(TextEntry(""), "x");
    EXPECT_EQ(TextEntry("x"), "xy");
}

TEST_F(NameEntryTest, NameIsTypedUntilEnterAndKeptInPlayerName) {
    playerName = "Wr";
    // The script types one character per frame: 'e', the refused '|', 'n', the refused control
    // 0x01, then 'x'. A backspace then removes 'x' and Enter ends the entry, so "Wr" becomes
    // "Wren".
    const std::string script = "e|n\x01" "x";
    platform::harness::SetFrameHook([&script](long long frame) {
        // Frame counts start at 1, so frame 1 types script[0].
        const size_t i = static_cast<size_t>(frame - 1);
        if (i < script.size()) platform::harness::TypeText(script.substr(i, 1));
        if (i == script.size()) {
            platform::harness::SetKey(key::Backspace, true);
            platform::harness::SetKey(key::Backspace, false);
        }
        if (i == script.size() + 1) {
            platform::harness::SetKey(key::Enter, true);
            platform::harness::SetKey(key::Enter, false);
        }
    });
    EnterName();
    platform::harness::SetFrameHook(nullptr);
    EXPECT_EQ(playerName, "Wren");

    bool prompted = false;
    // The prompt must have been drawn at least once while the name was typed.
    for (const auto& d : Draws(platform::DrawKind::Text)) prompted |= d.text == "Enter Your Name";
    EXPECT_TRUE(prompted);
}

// Enter hit, the mouse button down or Escape down each end the screen, and
// the typed name is kept whichever it was.
TEST_F(NameEntryTest, EveryWayOutKeepsTheTypedName) {
    enum class Ending { EnterHit, MouseDown, EscapeDown };
    for (const Ending ending : {Ending::EnterHit, Ending::MouseDown, Ending::EscapeDown}) {
        playerName = "Wr";
        long long frames = 0;
        const long long before = platform::harness::PresentCount();
        // Frames are counted from the present count before EnterName, so numbering starts at 1 for
        // each loop pass whatever earlier passes presented.
        platform::harness::SetFrameHook([ending, &frames, before](long long count) {
            const long long frame = count - before;
            frames = frame;
            if (frame == 1) platform::harness::TypeText("Q");
            // Only frame 3 sets the ending input, and frames keeps the last number seen, so it
            // tells how many frames ran.
            if (frame != 3) return;
            if (ending == Ending::EnterHit) {
                platform::harness::SetKey(key::Enter, true);
                platform::harness::SetKey(key::Enter, false);
            }
            if (ending == Ending::MouseDown) platform::harness::SetMouseButton(1, true);
            if (ending == Ending::EscapeDown) platform::harness::SetKey(key::Escape, true);
        });
        // The closing wait lasts until the input that ended the screen is let go.
        platform::harness::SetIdleHook([] {
            platform::harness::SetMouseButton(1, false);
            platform::harness::SetKey(key::Escape, false);
        });
        EnterName();
        platform::harness::SetFrameHook(nullptr);
        platform::harness::SetIdleHook(nullptr);
        EXPECT_EQ(playerName, "WrQ") << static_cast<int>(ending);
        // Exactly three frames: the ending input given in frame 3 stops the loop in that frame.
        EXPECT_EQ(frames, 3) << static_cast<int>(ending);
        // When EnterName returns, neither Escape nor the button is still down to leak into the
        // next screen.
        EXPECT_FALSE(platform::KeyDown(key::Escape) || platform::MouseDown(1)) << static_cast<int>(ending);
    }
}

TEST_F(NameEntryTest, NameCannotCompleteTheRecordSeparator) {
    // The name already holds the first 12 characters of kRecordSeparator, and the rest is typed in
    // frame 1. The name must come out unchanged, so the separator can never form inside a stored
    // name.
    playerName = "Me" + kRecordSeparator.substr(0, 12);
    platform::harness::SetFrameHook([](long long frame) {
        if (frame == 1) platform::harness::TypeText(kRecordSeparator.substr(12));
        if (frame == 3) {
            platform::harness::SetKey(key::Enter, true);
            platform::harness::SetKey(key::Enter, false);
        }
    });
    EnterName();
    platform::harness::SetFrameHook(nullptr);
    EXPECT_EQ(playerName, "Me" + kRecordSeparator.substr(0, 12));
}

}  // namespace
