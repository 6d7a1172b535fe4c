// The stub back-end's display: there is none. Opening a window fails with a
// clear reason; a run without a window (replays checked headless) starts,
// and every frame is counted but drawn nowhere. Facilities of a back-end, as
// the SDL one has them:
//   [x] window and drawing   - none: OpenDisplay fails, draws go nowhere
//   [x] audio device         - none (stub_audio.cpp)
//   [x] input events         - none (stub_input.cpp)
//   [x] joysticks            - none (stub_input.cpp)
//   [x] clock and sleep      - the C++ standard library (stub_system.cpp)
//   [x] files and folders    - the C++ standard library (stub_files.cpp)
//   [x] HTTP request, host look-up - fail at once (stub_system.cpp)
#include <string>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/internal.h"
#include "platform/system.h"

namespace platform {

namespace {
constexpr const char* kNoDisplay = "this build's platform back-end (stub) has no display";
}  // namespace

bool InitPlatform() { return false; }
bool InitPlatformWithoutWindow() { return true; }
void ShutdownPlatform() {}
std::string LastDisplayError() { return kNoDisplay; }
int CountDisplayModes() { return 0; }
DisplayMode GetDisplayMode(int) { return {}; }
bool FullscreenModeExists(int, int, int) { return false; }
void SelectBackend(int) {}
std::string ActiveRendererName() { return ""; }
bool OpenDisplay(int, int, int, int) { return false; }
void CloseDisplay() {}
bool DisplayIsOpen() { return false; }
int DisplayPixelWidth() { return gfx::Screen().pixelWidth; }
int DisplayPixelHeight() { return gfx::Screen().pixelHeight; }
void SetCaption(const std::string& caption) { gfx::Screen().caption = caption; }

void SetVirtualResolution(int width, int height) {
    gfx::Display& s = gfx::Screen();
    s.requestedVirtualWidth = width > 0 ? width : 0;
    s.requestedVirtualHeight = height > 0 ? height : 0;
}

int VirtualWidth() { return gfx::VirtualW(); }
int VirtualHeight() { return gfx::VirtualH(); }

void ClearBackBuffer() {
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Clear, 0, 0, 0, 0, 0, 0, "");
}

void SubmitDraws() {}

void Present(bool) {
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Present, 0, 0, 0, 0, 0, 0, "");
    internal::OnPresent();
    gfx::dropDraws = false;
}

void DropDrawsUntilPresent() { gfx::dropDraws = true; }

void seams::UsePlainRenderer(bool) {}
seams::RendererCounts seams::CountRendererShortcuts() {
    seams::RendererCounts counts = gfx::ShortcutCounts();
    counts.textPictureBytes = gfx::TextPictureBytes();
    return counts;
}

void ShowPointer() {}
void HidePointer() {}

namespace internal {
void WindowToVirtual(int wx, int wy, float& vx, float& vy) {
    vx = float(wx);
    vy = float(wy);
}
bool WindowPointer(int&, int&) { return false; }
void WarpWindowPointer(float, float, int, int) {}
}  // namespace internal

}  // namespace platform
