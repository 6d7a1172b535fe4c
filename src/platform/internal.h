#pragma once
// Hooks between the platform layer's own files, core and back-end alike.
// Nothing outside src/platform/ includes this. Free of any system header: a
// back-end keeps its own types in its folder.
namespace platform::internal {

// Called by Present after the frame is shown: hands over to the system source
// (the test harness counts frames there), then pumps events. (system side)
void OnPresent();

// Window pixels to virtual units, for mouse events. (graphics side)
void WindowToVirtual(int wx, int wy, float& vx, float& vy);

// The pointer in window pixels; false without a window. (back-end)
bool WindowPointer(int& wx, int& wy);
// Moves the pointer to (x, y) in virtual units of the given virtual size,
// when there is a window. (back-end)
void WarpWindowPointer(float x, float y, int virtualWidth, int virtualHeight);

// True while a test has placed the pointer by hand. (graphics side)
bool PointerScripted();
// Forgets a scripted pointer position. (graphics side)
void ResetPointerScript();

// While on, every look-up of a name (not of a numeric address) waits for the
// hold to end, or 5 s at most, as behind a name server that does not answer.
// Tests only, through the harness. (the back-end's host look-up)
void HoldNameLookups(bool on);
int HeldNameLookups();  // look-ups waiting in the hold now

}  // namespace platform::internal
