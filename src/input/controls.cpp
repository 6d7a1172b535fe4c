#include "input/controls.h"
// STUB
std::array<int, 101> ControlTable{};
std::array<JoystickInfo, 5> joystickInfo{};
int joystickCount = 0;
void InitControls() {}
void SetDefaultControls() {}
bool ControlDown(int, int) { return false; }
bool ControlCodeDown(int) { return false; }
int ScanControls() { return 0; }
int32_t ClockMs() { return 0; }
