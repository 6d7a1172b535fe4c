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
// Whether any yield happened since StartFrame.
bool YieldedSincePresent();
// How long the yields since StartFrame gave the browser (a frame's own time
// leaves it out).
double YieldedMsSinceStartFrame();
void StartFrame();

}  // namespace platform::web
