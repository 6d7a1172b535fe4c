#pragma once
// Polled input. Key codes are Windows virtual-key codes everywhere (named in
// platform/key_codes.h); SDL's key events are translated by one table. A key
// is "hit" when it was pressed since it was last asked for, and "held" while
// it is down.
#include <string>

#include "platform/types.h"

namespace platform {

// Reads pending window and input events into the state below. Present and
// SleepMs pump too, so every wait stays responsive.
void PumpEvents();

bool KeyDown(int vk);  // 1..255
bool KeyHit(int vk);   // consumes the hit
void FlushKeys();      // forgets hits and typed characters
int TakeTypedChar();   // next typed character code (0..0x10FFFF), 0 when none

bool MouseDown(int button);  // 1 left, 2 right, 3 middle
int MouseHits(int button);   // clicks since last read

enum JoyAxis { kAxisX, kAxisY, kAxisZ, kAxisR, kAxisU, kAxisV };
int JoystickCount();
std::string JoystickName(int index);  // 0-based
int JoystickButtonCount(int index);
float JoystickAxis(int index, JoyAxis axis);  // -1..1
float JoystickHat(int index);  // -1 centred, else fraction of a clockwise turn from up
bool JoystickButtonDown(int index, int button);  // from 0

bool CloseRequested();  // the window has been asked to close (stays true)

}  // namespace platform
