/*
 * Checks ControlName, which turns a control code into the text shown for a binding, by running one
 * parameterized test over three lists of cases. Codes 1 to 255 name mouse buttons and keys, and
 * the number-pad digits and some punctuation share names with main keys. From 300 on, each
 * joystick takes a block of 50 codes and only the sub-code within the block is named, so 300 and
 * 350 both read "Y-". Zero and negative codes read "Unbound", and codes with no table entry read
 * "Key n".
 */
#include "input/control_names.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    int code;
    const char* name;
};

class ControlNameTest : public testing::TestWithParam<NameCase> {};

// Each NameCase becomes its own test instance, so one wrong name does not hide the others.
TEST_P(ControlNameTest, NamesTheControl) { EXPECT_EQ(ControlName(GetParam().code), GetParam().name); }

// Keys: the ends of every run of the table, every punctuation key as a US key
// cap prints it, and codes that share a name.
INSTANTIATE_TEST_SUITE_P(Keys, ControlNameTest,
                         testing::Values(NameCase{1, "Left Mousebutton"}, NameCase{3, "Middle Mousebutton"},
                                         NameCase{8, "Backspace"}, NameCase{9, "Tab"}, NameCase{13, "Return"},
                                         NameCase{20, "CapsLock"}, NameCase{27, "Escape"}, NameCase{32, "Space"},
                                         NameCase{36, "Home"}, NameCase{37, "Left"}, NameCase{40, "Down"},
                                         NameCase{41, "Select"}, NameCase{47, "Help"}, NameCase{48, "0"},
                                         NameCase{57, "9"}, NameCase{65, "A"}, NameCase{90, "Z"},
                                         NameCase{92, "Sys Right"}, NameCase{96, "0"}, NameCase{105, "9"},
                                         NameCase{107, "+"}, NameCase{109, "-"}, NameCase{111, "/"},
                                         NameCase{112, "F1"}, NameCase{123, "F12"}, NameCase{145, "ScrollLock"},
                                         NameCase{160, "LShift"}, NameCase{165, "RAlt"},
                                         NameCase{175, "Volume Up"}, NameCase{186, ";"}, NameCase{189, "-"},
                                         NameCase{187, "="}, NameCase{188, ","}, NameCase{190, "."},
                                         NameCase{191, "/"}, NameCase{192, "`"}, NameCase{219, "["},
                                         NameCase{220, "\\"}, NameCase{221, "]"}, NameCase{222, "'"},
                                         NameCase{223, "`"}, NameCase{226, "\\"}));

// Joysticks: the number of the stick never shows, only the sub-code.
INSTANTIATE_TEST_SUITE_P(Joysticks, ControlNameTest,
                         testing::Values(NameCase{300, "Y-"}, NameCase{350, "Y-"}, NameCase{311, "R+"},
                                         NameCase{320, "Up"}, NameCase{373, "Left"}, NameCase{425, "Right"},
                                         NameCase{478, "Down"}, NameCase{330, "0"}, NameCase{333, "3"},
                                         NameCase{349, "19"}));

// Codes the table leaves out still get a readable name.
INSTANTIATE_TEST_SUITE_P(Unlisted, ControlNameTest,
                         testing::Values(NameCase{0, "Unbound"}, NameCase{-4, "Unbound"}, NameCase{93, "Key 93"},
                                         NameCase{255, "Key 255"}, NameCase{299, "Key 299"}));

}  // namespace
