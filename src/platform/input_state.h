#pragma once
// The polled input state shared by the event pump and the test harness.
// Nothing outside src/platform/ includes this.

namespace platform::internal {

// Keys by virtual-key code. A press counts as a hit; pressing a left or right
// Shift, Ctrl or Alt also presses the generic code (16, 17, 18) when neither
// side was down.
void PressKey(int vk);
void ReleaseKey(int vk);
void ReleaseAllKeys();

void QueueTypedChar(int code);

void PressMouseButton(int button);  // 1 left, 2 right, 3 middle
void ReleaseMouseButton(int button);

void SetCloseRequested(bool on);

// Forgets keys, hits, typed characters, mouse buttons and the close request.
void ResetInputState();

// Fake joysticks replace the real ones while count > 0.
void SetFakeJoysticks(int count, int buttons);
void SetFakeJoystickAxis(int index, int axis, float value);
void SetFakeJoystickHat(int index, float hat);
void SetFakeJoystickButton(int index, int button, bool down);

}  // namespace platform::internal
