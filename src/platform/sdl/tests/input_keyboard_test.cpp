/*
 * Tests the SDL back-end's key translation and its input state. Two table tests feed
 * VirtualKeyFromSdl pairs of scancode and keycode, then check the Windows code and, through
 * ControlName, the name shown for it. The fixture tests push made-up SDL events onto SDL's queue
 * and run PumpEvents once. They then read the results through KeyDown, KeyHit, TakeTypedChar,
 * MouseHits, MouseDown and CloseRequested. The harness's scripted input (SetKey, TypeText,
 * SetMouseButton, RequestClose, ReleaseAllKeys, Reset) is read through the same calls and mixed
 * in, and every fixture test starts and ends with the events subsystem up and the state reset.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "input/control_names.h"
#include "platform/testing/harness.h"
#include "platform/input.h"
#include "platform/sdl/input_keymap.h"
#include "platform/key_codes.h"

namespace {

using platform::KeyDown;
using platform::KeyHit;
using platform::PumpEvents;

// Real SDL events through the pump, on a clean input state.
class InputEvents : public testing::Test {
protected:
    // The pump runs before Reset so that any events queued while the subsystem starts are used up
    // here, and Reset then clears whatever state that pump left, so a test sees only its own
    // events.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        PumpEvents();
        platform::harness::Reset();
    }
    // Reset comes before the subsystem is shut, so scripted keys, buttons or a close request from
    // one test never carry into the next.
    void TearDown() override {
        platform::harness::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Builds a zeroed key event with only scancode, keycode and repeat filled in and queues it;
    // nothing is seen until the next PumpEvents. A nonzero repeat marks an auto-repeat.
    static void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    // SDL_strlcpy cuts the text to the event's fixed buffer and always ends it with a terminator,
    // so a longer string would be truncated, not overrun.
    static void PushText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
        SDL_PushEvent(&event);
    }
    // The button is SDL's number (SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT); the tests check how it maps
    // to the game's numbers.
    static void PushButton(Uint32 type, Uint8 button) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        SDL_PushEvent(&event);
    }
};

struct KeyCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    int vk;
};

// Letters go by the keycode (scancode Q with keycode a gives 65), digits by the scancode (scancode
// 1 typing an ampersand still gives 49), and a key with no code, here keypad equals, gives 0.
TEST(VirtualKeys, SdlKeysTranslateToWindowsCodes) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 65},
        {SDL_SCANCODE_Z, SDLK_z, 90},
        {SDL_SCANCODE_0, SDLK_0, 48},
        {SDL_SCANCODE_9, SDLK_9, 57},
        {SDL_SCANCODE_F1, SDLK_F1, 112},
        {SDL_SCANCODE_F12, SDLK_F12, 123},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
        {SDL_SCANCODE_UP, SDLK_UP, 38},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
        {SDL_SCANCODE_TAB, SDLK_TAB, 9},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 160},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 161},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 162},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 163},
        {SDL_SCANCODE_LALT, SDLK_LALT, 164},
        {SDL_SCANCODE_RALT, SDLK_RALT, 165},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, 45},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
        {SDL_SCANCODE_HOME, SDLK_HOME, 36},
        {SDL_SCANCODE_END, SDLK_END, 35},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 33},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 111},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222},
        // A French keyboard: the key where a US board has Q prints A.
        {SDL_SCANCODE_Q, SDLK_a, 65},
        // A French keyboard's top row types symbols; the digit keys keep their codes.
        {SDL_SCANCODE_1, SDLK_AMPERSAND, 49},
        {SDL_SCANCODE_KP_EQUALS, SDLK_KP_EQUALS, 0},
    };
    // The scancode's name in the failure message tells which row failed.
    for (const KeyCase& key : cases)
        EXPECT_EQ(platform::internal::VirtualKeyFromSdl(key.scancode, key.keycode), key.vk)
            << SDL_GetScancodeName(key.scancode);
}

struct KeyCapCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    int vk;           // as Setup.ini stores it
    const char* cap;  // what the key prints, as the redefine box shows it
};

// Every key that types a character on a US board: its stored code and the
// name the redefine box shows for it, which must be what its key cap says.
TEST(VirtualKeys, BoundKeysAreNamedAsTheirKeyCapsPrint) {
    // The two last rows move punctuation and letters between positions: the code follows what the
    // key types, so the M position typing a comma gives 188 and the semicolon position typing M
    // gives 77.
    const KeyCapCase cases[] = {
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192, "`"},
        {SDL_SCANCODE_1, SDLK_1, 49, "1"},
        {SDL_SCANCODE_0, SDLK_0, 48, "0"},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, 189, "-"},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 187, "="},
        {SDL_SCANCODE_Q, SDLK_q, 81, "Q"},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219, "["},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221, "]"},
        {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 220, "\\"},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186, ";"},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222, "'"},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, 188, ","},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190, "."},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, 191, "/"},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109, "-"},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106, "*"},
        // Other layouts: a key is named by what it types, wherever it sits.
        {SDL_SCANCODE_M, SDLK_COMMA, 188, ","},     // French: a comma where US has M
        {SDL_SCANCODE_SEMICOLON, SDLK_m, 77, "M"},  // French: M where US has a semicolon
    };
    // Both checks per row: the translation gives the stored code, and ControlName turns that code
    // back into the key-cap text.
    for (const KeyCapCase& key : cases) {
        const int vk = platform::internal::VirtualKeyFromSdl(key.scancode, key.keycode);
        EXPECT_EQ(vk, key.vk) << SDL_GetScancodeName(key.scancode);
        EXPECT_EQ(ControlName(vk), key.cap) << SDL_GetScancodeName(key.scancode);
    }
}

// KeyHit reports a press once and then false until a new press; KeyDown stays true until the
// key-up. The repeat=1 event adds no second hit, so the second KeyHit is false.
TEST_F(InputEvents, HitIsConsumedOnceWhileHeldLasts) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_z);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_z, /*repeat=*/1);  // auto-repeat is no new press
    PumpEvents();
    EXPECT_TRUE(KeyDown(key::Z));
    EXPECT_TRUE(KeyHit(key::Z));
    EXPECT_FALSE(KeyHit(key::Z));
    EXPECT_TRUE(KeyDown(key::Z));

    // The one hit was already taken above, so after the key-up there is neither a held key nor a
    // hit.
    PushKey(SDL_KEYUP, SDL_SCANCODE_Z, SDLK_z);
    PumpEvents();
    EXPECT_FALSE(KeyDown(key::Z));
    EXPECT_FALSE(KeyHit(key::Z));

    // Pressed and released between two looks: not held, but hit.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x);
    PushKey(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x);
    // Both events are handled in one pump: the key ends up released, yet the press still left its
    // hit.
    PumpEvents();
    EXPECT_FALSE(KeyDown(key::X));
    EXPECT_TRUE(KeyHit(key::X));
}

// LeftAlt and RightAlt are tracked apart, and Alt is down while either side is. Alt's hit counts
// only the step from neither side held to one held, so the right Alt going down while the left is
// held adds no second hit.
TEST_F(InputEvents, EitherSideHoldsTheGenericModifier) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RALT, SDLK_RALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT);
    PumpEvents();
    EXPECT_FALSE(KeyDown(key::LeftAlt));
    EXPECT_TRUE(KeyDown(key::RightAlt));
    EXPECT_TRUE(KeyDown(key::Alt));
    EXPECT_TRUE(KeyHit(key::Alt));
    EXPECT_FALSE(KeyHit(key::Alt)) << "the second Alt went down while the first was held";

    // Alt goes up only once the last side held is released.
    PushKey(SDL_KEYUP, SDL_SCANCODE_RALT, SDLK_RALT);
    PumpEvents();
    EXPECT_FALSE(KeyDown(key::Alt));
}

// Text events are split into one character code per TakeTypedChar call, in order across events,
// and 0 means none is left. Each multi-byte sequence comes out as a single code (233, 0x20AC).
TEST_F(InputEvents, TypedTextArrivesAsCharacterCodes) {
    PushText("a\xC3\xA9");      // a, e acute
    PushText("\xE2\x82\xAC!");  // euro sign, !
    PushText(
        "\xFF"
        "b");  // a stray byte is skipped
    PumpEvents();
    for (int expected : {97, 233, 0x20AC, 33, 98}) EXPECT_EQ(platform::TakeTypedChar(), expected);
    EXPECT_EQ(platform::TakeTypedChar(), 0);

    // Scripted text shares the same queue of typed characters. A lone byte E9 here comes out as
    // 0xE9, where a stray byte inside SDL's text is dropped.
    platform::harness::TypeText("x\xE9");
    EXPECT_EQ(platform::TakeTypedChar(), 'x');
    EXPECT_EQ(platform::TakeTypedChar(), 0xE9);

    // SetKey counts as a press, so Backspace has a hit waiting before the flush. FlushKeys drops
    // that hit along with the typed q.
    platform::harness::TypeText("q");
    platform::harness::SetKey(key::Backspace, true);
    platform::FlushKeys();
    EXPECT_EQ(platform::TakeTypedChar(), 0);
    EXPECT_FALSE(KeyHit(key::Backspace));
    EXPECT_TRUE(KeyDown(key::Backspace)) << "flushing forgets hits, not held keys";
}

// Each press adds one to a per-button count that MouseHits returns and then zeroes. MouseDown
// follows the last event per button. SDL's left is the game's 1 and right is 2, and a button with
// no events, such as 3 or 9, reads not down and 0 hits.
TEST_F(InputEvents, MouseClicksAreCountedUntilRead) {
    for (int i = 0; i < 3; ++i) {
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    }
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    PumpEvents();
    EXPECT_EQ(platform::MouseHits(1), 3);
    EXPECT_EQ(platform::MouseHits(1), 0);
    EXPECT_FALSE(platform::MouseDown(1));
    EXPECT_TRUE(platform::MouseDown(2)) << "SDL's right button is the game's button 2";
    EXPECT_EQ(platform::MouseHits(2), 1);
    EXPECT_FALSE(platform::MouseDown(3));
    EXPECT_EQ(platform::MouseHits(9), 0);
}

// The close request stays set: a second pump with no new event leaves it on, and only
// harness::Reset clears it, as the next test shows.
TEST_F(InputEvents, CloseRequestStays) {
    EXPECT_FALSE(platform::CloseRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PumpEvents();
    EXPECT_TRUE(platform::CloseRequested());
    PumpEvents();
    EXPECT_TRUE(platform::CloseRequested());
}

// Scripted input stays until the harness undoes it: PumpEvents keeps it, ReleaseAllKeys lets keys
// up but leaves the pending hit, and Reset also clears buttons and the close request. Codes 0,
// negative, or 256 and above are never set and never read as down or hit.
TEST_F(InputEvents, ScriptedInputAndOutOfRangeCodes) {
    platform::harness::SetKey(key::Up, true);
    platform::harness::SetMouseButton(1, true);
    platform::harness::RequestClose(true);
    PumpEvents();  // no SDL event undoes scripted input
    EXPECT_TRUE(KeyDown(key::Up));
    EXPECT_TRUE(platform::MouseDown(1));
    EXPECT_TRUE(platform::CloseRequested());

    platform::harness::ReleaseAllKeys();
    EXPECT_FALSE(KeyDown(key::Up));
    EXPECT_TRUE(KeyHit(key::Up)) << "a scripted press counts as a hit";

    for (int code : {0, -1, 256, 1000}) {
        platform::harness::SetKey(code, true);
        EXPECT_FALSE(KeyDown(code));
        EXPECT_FALSE(KeyHit(code));
    }
    platform::harness::Reset();
    EXPECT_FALSE(platform::MouseDown(1));
    EXPECT_FALSE(platform::CloseRequested());
}

}  // namespace
