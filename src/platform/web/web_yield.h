#pragma once
// Giving control back to the browser, which shows frames, runs the page's
// events and plays sound only then. The program stays one ordinary loop: the
// stack is saved and restored around each yield (emscripten's ASYNCIFY).
namespace platform::web {

// Yields for at least ms milliseconds (0: just let the browser run).
void YieldFor(int ms);
void YieldNow();
// Yields until the browser's next display refresh.
void YieldUntilNextRefresh();
// True on a display of about 60 refreshes a second (or while its rate is
// not known yet): the frame's own 60 a second then falls on its refreshes. On
// a faster display, waiting for a refresh after the pacing would slow the
// game (at 144 a second to 48 frames), so frames are paced by the clock alone.
bool RefreshPacesFrames();
// Whether any yield happened since StartFrame.
bool YieldedSincePresent();
// How long the yields since StartFrame gave the browser (a frame's own time
// leaves it out).
double YieldedMsSinceStartFrame();
void StartFrame();

}  // namespace platform::web
