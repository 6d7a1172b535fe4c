// The stub back-end's input: no events and no joysticks, real or fake.
#include <string>

#include "platform/input.h"
#include "platform/input_state.h"

namespace platform {

void PumpEvents() {}

int JoystickCount() { return 0; }
std::string JoystickName(int) { return ""; }
int JoystickButtonCount(int) { return 0; }
float JoystickAxis(int, JoyAxis) { return 0; }
float JoystickHat(int) { return -1; }
bool JoystickButtonDown(int, int) { return false; }

namespace internal {
void SetFakeJoysticks(int, int) {}
void SetFakeJoystickAxis(int, int, float) {}
void SetFakeJoystickHat(int, float) {}
void SetFakeJoystickButton(int, int, bool) {}
}  // namespace internal

}  // namespace platform
