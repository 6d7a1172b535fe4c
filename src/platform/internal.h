#pragma once
// Hooks between the platform layer's own files. Nothing outside src/platform/
// includes this.
#include <SDL.h>

namespace platform::internal {

// Called by Present after the frame is shown: hands over to the system source
// (the test harness counts frames there), then pumps events. (system side)
void OnPresent();

// The open window and renderer, or null. (graphics side)
SDL_Window* Window();
SDL_Renderer* Renderer();

// Window pixels to virtual units, for mouse events. (graphics side)
void WindowToVirtual(int wx, int wy, float& vx, float& vy);

// True while a test has placed the pointer by hand. (graphics side)
bool PointerScripted();
// Forgets a scripted pointer position. (graphics side)
void ResetPointerScript();

}  // namespace platform::internal
