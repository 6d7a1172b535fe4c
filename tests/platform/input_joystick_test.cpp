/*
 * Checks the joystick queries against fake devices that the test harness puts in place of the real
 * ones. It covers the cap on the device count, reading back a set axis, hat and button, and
 * out-of-range questions that read as nothing. The fixture resets the harness before and after
 * each test, so no fake device or reading carries into the next test.
 */
#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "platform/input.h"

namespace {

class FakeJoysticks : public testing::Test {
protected:
    void SetUp() override { platform::harness::Reset(); }
    void TearDown() override { platform::harness::Reset(); }
};

TEST_F(FakeJoysticks, ReplaceTheRealOnesAndReadBack) {
    platform::harness::SetFakeJoysticks(2, 10);
    ASSERT_EQ(platform::JoystickCount(), 2);
    EXPECT_FALSE(platform::JoystickName(1).empty());
    EXPECT_EQ(platform::JoystickButtonCount(0), 10);

    platform::harness::SetJoystickAxis(1, platform::kAxisR, -0.5f);
    platform::harness::SetJoystickAxis(1, platform::kAxisV, 3.0f);  // clamped
    platform::harness::SetJoystickHat(1, 0.125f);
    platform::harness::SetJoystickButton(1, 9, true);
    EXPECT_FLOAT_EQ(platform::JoystickAxis(1, platform::kAxisR), -0.5f);
    // 3.0 was set above and reads back as 1.0, the top of the axis range.
    EXPECT_FLOAT_EQ(platform::JoystickAxis(1, platform::kAxisV), 1.0f);
    // Each reading belongs to one device and one axis: an unset axis on the same device, and the
    // same axis on the other device, both read 0.
    EXPECT_FLOAT_EQ(platform::JoystickAxis(1, platform::kAxisX), 0.0f);
    EXPECT_FLOAT_EQ(platform::JoystickAxis(0, platform::kAxisR), 0.0f);
    EXPECT_FLOAT_EQ(platform::JoystickHat(1), 0.125f);
    EXPECT_FLOAT_EQ(platform::JoystickHat(0), -1.0f) << "a hat starts centred";
    EXPECT_TRUE(platform::JoystickButtonDown(1, 9));
    EXPECT_FALSE(platform::JoystickButtonDown(0, 9));
}

TEST_F(FakeJoysticks, OutOfRangeQuestionsReadAsNothing) {
    platform::harness::SetFakeJoysticks(1);
    // With one fake device, -1 is below the range, 1 is the first index past it and 4 is past the
    // cap of four.
    for (int index : {-1, 1, 4}) {
        EXPECT_EQ(platform::JoystickName(index), "");
        EXPECT_EQ(platform::JoystickButtonCount(index), 0);
        EXPECT_FLOAT_EQ(platform::JoystickAxis(index, platform::kAxisX), 0.0f);
        EXPECT_FLOAT_EQ(platform::JoystickHat(index), -1.0f);
    }
    // Setting button 12 leaves no trace: it still reads as up afterwards, and so does a negative
    // button number.
    platform::harness::SetJoystickButton(0, 12, true);
    EXPECT_FALSE(platform::JoystickButtonDown(0, 12));
    EXPECT_FALSE(platform::JoystickButtonDown(0, -1));
    // An axis number cast in from outside the named axes reads as 0.
    EXPECT_FLOAT_EQ(platform::JoystickAxis(0, static_cast<platform::JoyAxis>(6)), 0.0f);
}

TEST_F(FakeJoysticks, AtMostFourAndResetForgetsThem) {
    // Asking for nine devices gives four.
    platform::harness::SetFakeJoysticks(9);
    EXPECT_EQ(platform::JoystickCount(), 4);
    platform::harness::SetJoystickAxis(0, platform::kAxisY, 0.75f);
    platform::harness::Reset();
    // Back to the real devices; a test machine normally has none, but none of
    // them carries the fake reading.
    for (int i = 0; i < platform::JoystickCount(); ++i)
        EXPECT_NE(platform::JoystickName(i).rfind("Test Joystick", 0), 0u);
    // The real devices are held to the same cap of four.
    EXPECT_LE(platform::JoystickCount(), 4);
}

}  // namespace
