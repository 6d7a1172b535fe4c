/*
 * Drives the control layer through the platform harness, which fakes keys, joystick axes, hats,
 * buttons and the clock, and checks which control codes read as pressed. In the codes used here,
 * joystick n takes 300 + 50 × (n - 1) plus a sub-code: 0 to 11 are axis directions, 20 to 28 hat
 * positions and 30 to 49 buttons. ControlCodeDown answers for one code, and ControlDown first
 * looks up a player's action in ControlTable. ScanControls returns the first pressed code, keys
 * before joysticks, for making a binding. InitControls must run after the fakes are set, since it
 * records rest positions and hat state from them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/controls.h"
#include "platform/testing/harness.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "shell/clock.h"

namespace {

namespace harness = platform::harness;

// Reset both before and after, so no key, fake joystick or binding carries over into the next
// test.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness::Reset();
        ResetControls();
    }
    void TearDown() override {
        harness::Reset();
        ResetControls();
    }
    // Fake joysticks at rest, then InitControls.
    void StartWithJoysticks(int count, int buttons = 12) {
        harness::SetFakeJoysticks(count, buttons);
        // InitControls reads rest positions from these fakes, so it has to come after them.
        InitControls();
    }
};

TEST_F(ControlsTest, DefaultsBindPlayerOneToCursorKeysAndZxcv) {
    InitControls();
    // Only eight of the 101 entries are bound by default, all for player one; every other entry
    // stays 0, which never reads pressed.
    std::array<int, 101> expected{};
    expected[0] = 38;
    expected[3] = 37;
    expected[5] = 39;
    expected[8] = 40;
    expected[10] = 90;
    expected[11] = 88;
    expected[12] = 67;
    expected[13] = 86;
    EXPECT_EQ(ControlTable, expected);

    EXPECT_FALSE(ControlDown(action::Button1, 1));
    harness::SetKey(key::Z, true);
    EXPECT_TRUE(ControlDown(action::Button1, 1));
    EXPECT_FALSE(ControlDown(action::Button1, 2));  // player 2 starts unbound
    harness::SetKey(key::Z, false);
    EXPECT_FALSE(ControlDown(action::Button1, 1));
}

TEST_F(ControlsTest, CodesOutsideTheReadableRangesNeverReadPressed) {
    StartWithJoysticks(1);
    for (int key = 1; key <= 255; ++key) harness::SetKey(key, true);
    for (int b = 0; b < 12; ++b) harness::SetJoystickButton(0, b, true);
    // With one joystick, 350, 380, 450 and 500 fall in the second to fourth sticks' blocks and
    // read up, 530 lies past the fourth, and 1, 2, 3, 9 and 255 stay up though every key is held.
    for (int code : {0, -5, 1, 2, 3, 9, 255, 299, 350, 380, 450, 500, 530, 100000}) {
        EXPECT_FALSE(ControlCodeDown(code)) << code;
    }
    EXPECT_TRUE(ControlCodeDown(10));
    EXPECT_TRUE(ControlCodeDown(254));
    EXPECT_TRUE(ControlCodeDown(330));
    EXPECT_FALSE(ControlDown(action::Up, 0));  // players outside 1..4 read nothing
    EXPECT_FALSE(ControlDown(action::Up, 99));
}

TEST_F(ControlsTest, InitControlsRecordsRestPositionsAndCapsAtFour) {
    harness::SetFakeJoysticks(6, 7);
    // Platform axis order X, Y, Z, R, U, V.
    const float readings[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    for (int axis = 0; axis < 6; ++axis) harness::SetJoystickAxis(1, axis, readings[axis]);
    harness::SetJoystickHat(2, 0.25f);
    InitControls();

    // Six fakes exist, but only four are kept.
    EXPECT_EQ(joystickCount, 4);
    // joystickInfo is indexed from 1, so entry 2 holds platform joystick 1.
    const JoystickInfo& second = joystickInfo[2];
    EXPECT_EQ(second.enabled, 1);
    EXPECT_EQ(second.buttonCount, 7);
    EXPECT_EQ(second.name, platform::JoystickName(1));
    EXPECT_FLOAT_EQ(second.restX, 0.1f);
    EXPECT_FLOAT_EQ(second.restY, 0.2f);
    EXPECT_FLOAT_EQ(second.restZ, 0.3f);
    EXPECT_FLOAT_EQ(second.restR, 0.4f);
    EXPECT_FLOAT_EQ(second.restU, 0.5f);
    EXPECT_FLOAT_EQ(second.restV, 0.6f);
    EXPECT_EQ(second.hatCentred, 1);
    EXPECT_EQ(joystickInfo[3].hatCentred, 0);  // its hat was pushed at start-up
}

// Each axis in turn, by the platform's axis number, with the sub-codes of its two directions.
struct AxisCase {
    int platformAxis;
    // The plus direction takes the next sub-code.
    int minusSubCode;
};

TEST_F(ControlsTest, EachAxisDirectionHasItsOwnSubCode) {
    // Sub-codes do not follow the platform's axis order: Y takes 0 and 1, X 2 and 3, Z 4 and 5, U
    // 6 and 7, V 8 and 9, and R 10 and 11.
    const AxisCase cases[] = {{platform::kAxisY, 0}, {platform::kAxisX, 2}, {platform::kAxisZ, 4},
                              {platform::kAxisU, 6}, {platform::kAxisV, 8}, {platform::kAxisR, 10}};
    StartWithJoysticks(2);
    for (const AxisCase& c : cases) {
        for (float reading : {-0.9f, 0.9f}) {
            harness::SetJoystickAxis(1, c.platformAxis, reading);
            const int pressedSub = c.minusSubCode + (reading > 0 ? 1 : 0);
            for (int sub = 0; sub < 12; ++sub) {
                EXPECT_EQ(ControlCodeDown(350 + sub), sub == pressedSub) << "axis " << c.platformAxis << " sub " << sub;
                EXPECT_FALSE(ControlCodeDown(300 + sub));  // joystick 1 untouched
            }
            EXPECT_EQ(ScanControls(), 350 + pressedSub);
            // Back to rest, so the next case reads only its own axis.
            harness::SetJoystickAxis(1, c.platformAxis, 0);
        }
    }
}

TEST_F(ControlsTest, AxisThresholdsAreRelativeToTheRestPosition) {
    harness::SetFakeJoysticks(1);
    harness::SetJoystickAxis(0, platform::kAxisX, 0.2f);
    InitControls();
    struct Case {
        float reading;
        bool minus, plus;
    };
    // The cases bracket rest ± 0.3: with rest at 0.2, plus needs a reading above 0.5 and minus one
    // below -0.1.
    const Case cases[] = {{0.2f, false, false}, {0.49f, false, false}, {0.51f, false, true},
                          {-0.09f, false, false}, {-0.11f, true, false}, {-1.0f, true, false}};
    for (const Case& c : cases) {
        harness::SetJoystickAxis(0, platform::kAxisX, c.reading);
        EXPECT_EQ(ControlCodeDown(302), c.minus) << c.reading;
        EXPECT_EQ(ControlCodeDown(303), c.plus) << c.reading;
    }
}

TEST_F(ControlsTest, HatWindowsOverlapButTheScanTakesOnlyExactPositions) {
    StartWithJoysticks(1);
    struct Case {
        float hat;
        bool up, right, down, left;
        int scanned;
    };
    // -1 is centred. Between the four exact positions, two directions read down at once, but the
    // scan returns 0 there.
    const Case cases[] = {
        {-1.0f, false, false, false, false, 0}, {0.0f, true, false, false, false, 320},
        {0.125f, true, true, false, false, 0},  {0.25f, false, true, false, false, 325},
        {0.375f, false, true, true, false, 0},  {0.5f, false, false, true, false, 328},
        {0.625f, false, false, true, true, 0},  {0.75f, false, false, false, true, 323},
        {0.875f, true, false, false, true, 0},
    };
    for (const Case& c : cases) {
        harness::SetJoystickHat(0, c.hat);
        EXPECT_EQ(ControlCodeDown(320), c.up) << c.hat;
        EXPECT_EQ(ControlCodeDown(325), c.right) << c.hat;
        EXPECT_EQ(ControlCodeDown(328), c.down) << c.hat;
        EXPECT_EQ(ControlCodeDown(323), c.left) << c.hat;
        EXPECT_EQ(ScanControls(), c.scanned) << c.hat;
    }
}

// A hat that is pushed at start-up is marked not centred and never reads afterwards, even once it
// is pushed to a real position.
TEST_F(ControlsTest, HatNotCentredAtStartUpNeverReads) {
    harness::SetFakeJoysticks(1);
    harness::SetJoystickHat(0, 0.5f);
    InitControls();
    harness::SetJoystickHat(0, 0.0f);
    EXPECT_FALSE(ControlCodeDown(320));
    EXPECT_EQ(ScanControls(), 0);
}

// Button 19 reads down, but the scan only reaches button 18 (code 348), and among pressed buttons
// the lowest comes first.
TEST_F(ControlsTest, ButtonsReadUpToNineteenButTheScanStopsAtEighteen) {
    StartWithJoysticks(1, 24);
    harness::SetJoystickButton(0, 19, true);
    EXPECT_TRUE(ControlCodeDown(349));
    EXPECT_EQ(ScanControls(), 0);
    harness::SetJoystickButton(0, 18, true);
    EXPECT_EQ(ScanControls(), 348);
    harness::SetJoystickButton(0, 3, true);
    EXPECT_EQ(ScanControls(), 333);
}

TEST_F(ControlsTest, ScanHonoursButtonCount) {
    StartWithJoysticks(1, 4);
    // Lowered after InitControls: the scan stops at the count, but ControlCodeDown still reads
    // button 3.
    joystickInfo[1].buttonCount = 2;  // as if the device had reported two
    harness::SetJoystickButton(0, 3, true);
    EXPECT_EQ(ScanControls(), 0);
    EXPECT_TRUE(ControlCodeDown(333));
}

TEST_F(ControlsTest, DisabledJoystickIsSkipped) {
    StartWithJoysticks(2);
    harness::SetJoystickButton(0, 0, true);
    harness::SetJoystickButton(1, 1, true);
    EXPECT_EQ(ScanControls(), 330);
    // Disabled, joystick 1 reads nothing, so the scan moves on to joystick 2's button 1, code 381.
    joystickInfo[1].enabled = 0;
    EXPECT_FALSE(ControlCodeDown(330));
    EXPECT_EQ(ScanControls(), 381);
}

TEST_F(ControlsTest, ScanOrderKeysFirstThenJoysticksAxesHatButtons) {
    StartWithJoysticks(2);
    harness::SetJoystickButton(0, 0, true);
    harness::SetJoystickHat(0, 0.5f);
    harness::SetJoystickAxis(0, platform::kAxisR, 0.9f);
    harness::SetJoystickAxis(0, platform::kAxisX, -0.9f);
    harness::SetJoystickAxis(1, platform::kAxisY, -0.9f);
    // Within one joystick the scan goes axes by sub-code, then the hat, then buttons, so the Y- of
    // joystick 2 at 350 only comes after all of these.
    EXPECT_EQ(ScanControls(), 302);  // X before R, hat and buttons; joystick 1 before 2
    harness::SetJoystickAxis(0, platform::kAxisX, 0);
    EXPECT_EQ(ScanControls(), 311);
    harness::SetJoystickAxis(0, platform::kAxisR, 0);
    EXPECT_EQ(ScanControls(), 328);
    harness::SetJoystickHat(0, -1);
    EXPECT_EQ(ScanControls(), 330);

    harness::SetKey(key::Z, true);
    harness::SetKey(key::A, true);
    EXPECT_EQ(ScanControls(), 65);  // keys before joysticks, lowest code first
}

TEST_F(ControlsTest, F11OrF12HeldScansNothing) {
    StartWithJoysticks(1);
    harness::SetKey(key::A, true);
    harness::SetJoystickButton(0, 0, true);
    // 122 and 123 are the codes named F11 and F12.
    for (int hotkey : {122, 123}) {
        harness::SetKey(hotkey, true);
        EXPECT_EQ(ScanControls(), 0) << hotkey;
        harness::SetKey(hotkey, false);
    }
    EXPECT_EQ(ScanControls(), 65);
}

// The input layer also reports the combined Shift, Ctrl and Alt codes while a
// side is down; a binding must still name the side the player pressed.
TEST_F(ControlsTest, ScanGivesTheSidedModifierNeverTheCombinedCode) {
    for (int sided = 160; sided <= 165; ++sided) {
        harness::SetKey(sided, true);
        EXPECT_EQ(ScanControls(), sided);
        harness::SetKey(sided, false);
    }
    harness::SetKey(key::RightControl, true);  // right Ctrl with a letter: the letter is lower
    harness::SetKey(key::A, true);
    EXPECT_EQ(ScanControls(), 65);
    harness::SetKey(key::A, false);
    // Once A is released, the right Ctrl itself is found at 163.
    EXPECT_EQ(ScanControls(), 163);
    EXPECT_TRUE(ControlCodeDown(17));  // a hand-written binding to the combined code still reads
}

TEST_F(ControlsTest, ClockFollowsThePlatformCounterAndWraps) {
    // The platform counter is read as a signed 32-bit value: 16 short of the wrap it gives -16,
    // and 32 ms later 16.
    harness::UseManualClock(0xFFFFFFF0u);
    EXPECT_EQ(ClockMs(), -16);
    harness::AdvanceClock(32);
    EXPECT_EQ(ClockMs(), 16);
}

}  // namespace
