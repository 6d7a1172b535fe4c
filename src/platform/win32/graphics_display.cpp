// The Windows back-end: start-up, display modes, the window and the frame.
// Its facilities and where each lives (docs/platform-layers.md):
//   window and drawing  graphics_display.cpp, graphics_drawing.cpp (textures,
//                       the draw list, the filler's pixels); OpenGL through
//                       WGL in gl_*.cpp, else soft_quads.cpp shown with GDI
//   audio device        audio_device.cpp (waveOut)
//   input events        input_events.cpp, window_pointer.cpp
//   joysticks           input_joystick.cpp (winmm)
//   clock and sleep     system_clock.cpp (1-ms timer period)
//   files and folders   system_atomic_file.cpp, system_folders.cpp
//   TCP, host look-up   system_tcp.cpp, system_host_lookup.cpp (Winsock)
//   memory, threads     system_process.cpp
#include "platform/win32/win32_display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/input_state.h"
#include "platform/internal.h"
#include "platform/system.h"
#include "platform/win32/gl_display.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

// InitPlatform registers this class, and every window MakeWindow creates uses it, so
// WindowProcedure gets all of their messages.
constexpr const wchar_t* kWindowClass = L"HeronFrameworkWindow";

// Start-up state kept across displays. The mode list is cached until ShutdownPlatform clears
// modesRead, lastError holds the latest failure or why OpenGL was passed over, and
// plainRendererWanted is copied into the screen at each OpenDisplay.
struct Platform {
    bool up = false;
    std::string lastError;
    std::vector<DisplayMode> modes;
    bool modesRead = false;
    bool plainRendererWanted = false;
    int backend = 0;  // the program's number: 0 OpenGL, 1 DirectX 9, 2 DirectX 7
};

// A function-local static, so the state is built at first use, whatever order other statics start
// in.
Platform& PlatformState() {
    static Platform p;
    return p;
}

// GetLastError is read on entry, so the code belongs to the Windows call that just failed; the
// message replaces any earlier error.
void KeepError(const std::string& what) {
    const DWORD code = GetLastError();
    PlatformState().lastError = what + " (Windows error " + std::to_string(code) + ")";
}

// Lists each distinct mode of the primary display, once per start-up. Modes with no size or under
// 16 bits per pixel are dropped, and a repeat of the same width, height, depth and refresh is kept
// once.
void ReadModes() {
    Platform& p = PlatformState();
    if (p.modesRead) return;
    p.modes.clear();
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    for (DWORD i = 0; EnumDisplaySettingsW(nullptr, i, &mode); ++i) {
        const DisplayMode m{int(mode.dmPelsWidth), int(mode.dmPelsHeight), int(mode.dmBitsPerPel),
                            int(mode.dmDisplayFrequency)};
        if (m.width <= 0 || m.height <= 0 || m.depth < 16) continue;
        const bool known = std::any_of(p.modes.begin(), p.modes.end(), [&](const DisplayMode& k) {
            return k.width == m.width && k.height == m.height && k.depth == m.depth && k.refresh == m.refresh;
        });
        if (!known) p.modes.push_back(m);
    }
    // If Windows lists nothing usable, the screen's current size (or 1024 by 768) at 32 bits and
    // 60 Hz becomes the only mode, so the count is never zero.
    if (p.modes.empty()) {
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        p.modes.push_back({w > 0 ? w : 1024, h > 0 ? h : 768, 32, 60});
    }
    p.modesRead = true;
}

// Pixels per virtual unit on each axis: a 1280-pixel-wide display with a virtual width of 640
// gives 2.0.
void UpdateScale() {
    gfx::Display& s = gfx::Screen();
    s.pixelsPerUnitX = float(s.pixelWidth) / float(gfx::VirtualW());
    s.pixelsPerUnitY = float(s.pixelHeight) / float(gfx::VirtualH());
}

// Shows the back buffer in the window's client area, stretched to it.
void ShowPicture(HDC dc) {
    // Empty pixels mean there is no software frame (OpenGL draws, or no display is open), so there
    // is nothing to copy.
    win32::Window& w = win32::TheWindow();
    if (w.pixels.empty()) return;
    RECT client;
    GetClientRect(w.handle, &client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w.width;
    info.bmiHeader.biHeight = -w.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Copies the whole width-by-height buffer scaled to the client rectangle; 32-bit BI_RGB reads
    // the same B, G, R byte order the core's ARGB words have.
    StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, w.width, w.height, w.pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Returning 0 keeps DefWindowProcW from destroying the window; the request is only
        // recorded.
        case WM_CLOSE: internal::SetCloseRequested(true); return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            // A repaint after the window was covered draws the current frame again through
            // whichever renderer the window uses.
            if (win32::GlDrawing())
                win32::ShowGlFrame();
            else
                ShowPicture(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND: return 1;  // the picture covers it all
        // break, not return, so the default procedure still handles the size message as well.
        case WM_SIZE: gfx::ShowAgainNextFrame(); break;
        default:
            // Messages the input handler takes are answered here; anything else goes on to the
            // default procedure.
            if (win32::HandleInputMessage(window, message, wParam, lParam)) return 0;
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Switches the screen to the mode. If Windows refuses the requested refresh, it tries once more at
// the same size and depth, letting Windows pick the refresh. A refresh of 0 or less never asks for
// one.
bool ChangeMode(int width, int height, int depth, int refresh) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = DWORD(width);
    mode.dmPelsHeight = DWORD(height);
    mode.dmBitsPerPel = DWORD(depth);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    if (refresh > 0) {
        mode.dmDisplayFrequency = DWORD(refresh);
        mode.dmFields |= DM_DISPLAYFREQUENCY;
    }
    if (ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) return true;
    mode.dmFields &= ~DWORD(DM_DISPLAYFREQUENCY);
    return ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

// The program's "DirectX 7" (its backup) is the processor's renderer, as on
// the desktop; HERON_RENDERER=software asks for it from outside (kept as the
// reason for the log).
bool OpenGlWanted() {
    Platform& p = PlatformState();
    // Backend 2 always gets the processor renderer, and the environment variable is then not read.
    if (p.backend == 2) return false;
    const char* asked = std::getenv("HERON_RENDERER");
    // Only the exact value "software" counts. lastError keeps the reason, because OpenDisplay
    // clears it just before asking.
    if (asked && std::strcmp(asked, "software") == 0) {
        p.lastError = "OpenGL refused by HERON_RENDERER=software";
        return false;
    }
    return true;
}

// Fullscreen gives a top-most borderless popup at the origin; otherwise a captioned window without
// a resize border. AdjustWindowRect grows the frame so the client area is exactly width by height.
// The window is centred, with x and y held at 0 or more when it is larger than the screen.
HWND MakeWindow(bool fullscreen, int width, int height) {
    const DWORD style = fullscreen ? WS_POPUP : (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, style, FALSE);
    const int outerW = frame.right - frame.left, outerH = frame.bottom - frame.top;
    const int x = fullscreen ? 0 : std::max(0, (GetSystemMetrics(SM_CXSCREEN) - outerW) / 2);
    const int y = fullscreen ? 0 : std::max(0, (GetSystemMetrics(SM_CYSCREEN) - outerH) / 2);
    return CreateWindowExW(fullscreen ? WS_EX_TOPMOST : 0, kWindowClass,
                           win32::WideFromLatin1(gfx::Screen().caption).c_str(), style, x, y, outerW, outerH,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

namespace win32 {
// The one window the back-end drives, shared by drawing, input and pixel reads; DisplayIsOpen
// treats a null handle as no display.
Window& TheWindow() {
    static Window window;
    return window;
}
}  // namespace win32

namespace internal {

// Maps a client-area position to virtual units by the client's current size: x 100 in a 1280-wide
// client with virtual width 640 gives 50. With no window or an empty client, the position passes
// through unchanged.
void WindowToVirtual(int wx, int wy, float& vx, float& vy) {
    RECT client{};
    const HWND handle = win32::TheWindow().handle;
    if (handle) GetClientRect(handle, &client);
    vx = client.right > 0 ? float(wx) * float(gfx::VirtualW()) / float(client.right) : float(wx);
    vy = client.bottom > 0 ? float(wy) * float(gfx::VirtualH()) / float(client.bottom) : float(wy);
}

}  // namespace internal

// A second call returns at once. CS_OWNDC gives each window a private device context kept for its
// lifetime, so painting and OpenGL use the same one.
bool InitPlatform() {
    Platform& p = PlatformState();
    if (p.up) return true;
    // The manifest says so too; this covers a program started without it.
    SetProcessDPIAware();
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.style = CS_OWNDC;
    type.lpfnWndProc = WindowProcedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    type.hIcon = LoadIconW(type.hInstance, MAKEINTRESOURCEW(1));
    type.lpszClassName = kWindowClass;
    // A class left registered by an earlier start-up counts as success, since ShutdownPlatform
    // does not unregister it.
    if (!RegisterClassExW(&type) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        KeepError("The window class could not be registered");
        return false;
    }
    p.up = true;
    return true;
}

bool InitPlatformWithoutWindow() { return true; }

// Closes any display and forgets the mode list, so the next start-up enumerates the modes again.
void ShutdownPlatform() {
    Platform& p = PlatformState();
    CloseDisplay();
    p.up = false;
    p.modesRead = false;
}

std::string LastDisplayError() { return PlatformState().lastError; }

int CountDisplayModes() {
    ReadModes();
    return int(PlatformState().modes.size());
}

DisplayMode GetDisplayMode(int index) {
    ReadModes();
    // An index out of range gives a default-constructed mode rather than failing.
    if (index < 0 || index >= int(PlatformState().modes.size())) return {};
    return PlatformState().modes[size_t(index)];
}

// Refresh is ignored: a size and depth listed at any refresh counts.
bool FullscreenModeExists(int width, int height, int depth) {
    ReadModes();
    return std::any_of(PlatformState().modes.begin(), PlatformState().modes.end(), [&](const DisplayMode& m) {
        return m.width == width && m.height == height && m.depth == depth;
    });
}

// Numbers outside 0..2 fall back to 0, OpenGL.
void SelectBackend(int gfxEngine) { PlatformState().backend = (gfxEngine >= 0 && gfxEngine <= 2) ? gfxEngine : 0; }
std::string ActiveRendererName() {
    // Empty while no display is open. Otherwise it names the renderer the window actually got,
    // which can differ from the selected back-end.
    if (!win32::TheWindow().handle) return "";
    return win32::GlDrawing() ? "opengl" : "software";
}

bool OpenDisplay(int width, int height, int depth, int refresh) {
    Platform& p = PlatformState();
    // A zero or negative size fails without touching lastError; only a platform not started
    // records a reason.
    if (!p.up || width <= 0 || height <= 0) {
        if (!p.up) p.lastError = "Video is not started";
        return false;
    }
    // Any earlier display is torn down first, with its images, fonts and textures.
    CloseDisplay();
    gfx::Display& s = gfx::Screen();
    win32::Window& w = win32::TheWindow();
    // A depth of 0 or less asks for a window. A fullscreen mode that cannot be set also falls back
    // to a window of the same size, rather than failing.
    w.fullscreen = depth > 0 && ChangeMode(width, height, depth, refresh);
    w.handle = MakeWindow(w.fullscreen, width, height);
    // Why OpenGL did not start stays here for the log, on a display that opened.
    p.lastError.clear();
    if (w.handle && OpenGlWanted()) {
        std::string why;
        if (!win32::StartGl(w.handle, width, height, why)) {
            p.lastError = "OpenGL could not start: " + why;
            // A window keeps its first pixel format: GDI gets a new one.
            DestroyWindow(w.handle);
            w.handle = MakeWindow(w.fullscreen, width, height);
        }
    }
    if (!w.handle) {
        KeepError("The window could not open");
        // Restores the desktop mode changed above, since no window exists that would restore it
        // later.
        if (w.fullscreen) ChangeDisplaySettingsW(nullptr, 0);
        w.fullscreen = false;
        return false;
    }
    ShowWindow(w.handle, SW_SHOW);
    SetForegroundWindow(w.handle);
    w.width = width;
    w.height = height;
    // Only the software renderer gets a back buffer, started opaque black. With OpenGL the pixels
    // stay empty, which ShowPicture and BorrowFillTarget take as nothing to show or lend.
    if (!win32::GlDrawing()) w.pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
    s.pixelWidth = width;
    s.pixelHeight = height;
    UpdateScale();
    s.pixelShift = 0;  // pixels are covered by their centres, as OpenGL does
    s.plainRenderer = p.plainRendererWanted;
    // Turned images go to the core's filler only with the processor renderer, and not when the
    // plain renderer is asked for.
    s.fillsTurnedImages = !s.plainRenderer && !win32::GlDrawing();
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // Made last, because MakeTexture refuses while there is no window and checks whether OpenGL
    // started.
    s.white = gfx::MakeTexture(2, 2, white, false);
    return true;
}

void CloseDisplay() {
    gfx::Display& s = gfx::Screen();
    win32::Window& w = win32::TheWindow();
    // Queued draws and textures are released before StopGl, since GlDeleteTexture deletes only
    // while OpenGL is drawing. The window is destroyed and the desktop mode restored only
    // afterwards.
    gfx::DiscardBatch();
    gfx::ForgetKeptPresent();
    gfx::StopFillHelper();
    gfx::FreeAllImages();
    gfx::FreeAllFonts();
    if (s.white) gfx::DestroyTexture(s.white);
    s.white = nullptr;
    win32::StopGl();
    if (w.handle) DestroyWindow(w.handle);
    if (w.fullscreen) ChangeDisplaySettingsW(nullptr, 0);
    // Every window field goes back to its default, including the fullscreen flag and the back
    // buffer.
    w = win32::Window{};
    s.pixelWidth = s.pixelHeight = 0;
}

// Takes effect at the next OpenDisplay, which copies it into the screen.
void seams::UsePlainRenderer(bool on) { PlatformState().plainRendererWanted = on; }
seams::RendererCounts seams::CountRendererShortcuts() {
    seams::RendererCounts counts = gfx::ShortcutCounts();
    counts.textPictureBytes = gfx::TextPictureBytes();
    return counts;
}

bool DisplayIsOpen() { return win32::TheWindow().handle != nullptr; }
int DisplayPixelWidth() { return gfx::Screen().pixelWidth; }
int DisplayPixelHeight() { return gfx::Screen().pixelHeight; }

void SetCaption(const std::string& caption) {
    gfx::Screen().caption = caption;
    // The caption is stored even with no window, and MakeWindow gives it to the next window it
    // makes.
    if (const HWND handle = win32::TheWindow().handle) SetWindowTextW(handle, win32::WideFromLatin1(caption).c_str());
}

void SetVirtualResolution(int width, int height) {
    // Queued draws are drawn at the old scale before it changes. Zero or negative sizes are stored
    // as 0.
    gfx::FlushBatch();
    gfx::Display& s = gfx::Screen();
    s.requestedVirtualWidth = width > 0 ? width : 0;
    s.requestedVirtualHeight = height > 0 ? height : 0;
    UpdateScale();
}

int VirtualWidth() { return gfx::VirtualW(); }
int VirtualHeight() { return gfx::VirtualH(); }

void ClearBackBuffer() {
    // The watcher hears of the clear even when no display is open.
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Clear, 0, 0, 0, 0, 0, 0, "");
    if (!win32::TheWindow().handle) return;
    gfx::QueueClear();
}

void SubmitDraws() {
    if (win32::TheWindow().handle) gfx::SubmitFrameSoFar();
}

void Present(bool waitForRefresh) {
    win32::Window& w = win32::TheWindow();
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Present, 0, 0, 0, 0, 0, 0, "");
    gfx::BeforeFrameDraws();
    // The frame is finished and shown only with an open window; AfterFrameDraws hears whether it
    // was drawn.
    const bool drawn = w.handle && gfx::FinishFrameDraws();
    gfx::AfterFrameDraws(drawn);
    if (drawn && win32::GlDrawing()) {
        win32::ShowGlFrame();
    } else if (drawn) {
        // The software frame is copied to the window through a device context taken and released
        // within this call.
        HDC dc = GetDC(w.handle);
        ShowPicture(dc);
        ReleaseDC(w.handle, dc);
    }
    if (waitForRefresh) {
        // A 60 Hz timer stands in for the display refresh, on the program's
        // own clock, so tests can control it.
        uint32_t now = MilliSecs();
        // Waits for the next 1/60-second boundary on MilliSecs' clock. At 1000 ms, tick is 61 and
        // target is (61000 + 59) / 60 = 1017, the first whole millisecond at or after 61/60 s. The
        // 64-bit product keeps now times 60 from overflowing.
        uint64_t tick = uint64_t(now) * 60 / 1000 + 1;
        uint32_t target = uint32_t((tick * 1000 + 59) / 60);
        while (int32_t(ElapsedMs(target, MilliSecs())) < 0) SleepMs(1);
    }
    // Draws dropped since DropDrawsUntilPresent resume with the next frame.
    gfx::dropDraws = false;
    internal::OnPresent();
}

void DropDrawsUntilPresent() { gfx::dropDraws = true; }

}  // namespace platform
