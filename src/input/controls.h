#pragma once
// Controls: which keyboard key or joystick control each player's action is
// bound to, and how a control is read. Key codes are Windows virtual-key codes.
#include <array>
#include <string>

// Action numbers within a player's block of 20 slots.
namespace action {
enum : int { Up = 0, Left = 3, Right = 5, Down = 8, Button1 = 10, Button2 = 11, Button3 = 12, Button4 = 13 };
}

struct JoystickInfo {
    int enabled = 0;
    int buttonCount = 0;
    float restX = 0, restY = 0, restZ = 0, restU = 0, restV = 0, restR = 0;
    int hatCentred = 0;
    std::string name;
};

// Slot (player - 1) * 20 + action holds a control code; 0 is unbound.
extern std::array<int, 101> ControlTable;
// Joysticks 1 to 4 (slot 0 unused).
extern std::array<JoystickInfo, 5> joystickInfo;
extern int joystickCount;

void InitControls();  // joysticks and their rest positions, then the defaults
void SetDefaultControls();  // every slot unbound, then player 1's keys
void ResetControls();       // no joysticks and the default table (tests)
bool ControlDown(int actionNumber, int player);
bool ControlCodeDown(int code);
int ScanControls();  // the first control pressed now, or 0
