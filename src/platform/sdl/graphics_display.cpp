// The SDL back-end: start-up, display modes, renderers, the window and the
// frame. The back-end's facilities and where each lives (docs/platform-layers.md):
//   window and drawing  graphics_display.cpp, graphics_batch.cpp (the draw list),
//                       graphics_textures.cpp (textures, the filler's pixels)
//   audio device        audio_device.cpp
//   input events        input_events.cpp, input_keymap.cpp, window_pointer.cpp
//   joysticks           input_joystick.cpp
//   clock and sleep     system_clock.cpp; exit system_exit.cpp
//   files and folders, TCP with its deadline, host look-up, memory, threads:
//                       ../posix/
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/internal.h"
#include "platform/sdl/sdl_display.h"
#include "platform/system.h"

namespace platform {

namespace {

struct Platform {
    bool videoUp = false;
    std::string lastError;
    int backend = 0;  // the program's number: 0 OpenGL, 1 DirectX 9, 2 DirectX 7
    std::vector<DisplayMode> modes;
    bool modesRead = false;
    bool plainRendererWanted = false;  // the seam's switch
};

Platform& PlatformState() {
    static Platform p;
    return p;
}

void KeepError(const char* what) {
    PlatformState().lastError = std::string(what) + ": " + SDL_GetError();
}

// Colour depth as players know it: a mode stored in four bytes a pixel is a
// 32-bit mode even though SDL counts only its 24 colour bits.
int ModeDepth(Uint32 format) { return format ? int(SDL_BYTESPERPIXEL(format)) * 8 : 32; }

// SDL wants UTF-8; our texts are Latin-1.
std::string Utf8(const std::string& latin1) {
    std::string utf8;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

void ReadModes() {
    Platform& p = PlatformState();
    if (p.modesRead) return;
    p.modes.clear();
    if (!p.videoUp) return;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // Headless drivers list a 0x0 placeholder; it is no size to open.
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) continue;
        p.modes.push_back({mode.w, mode.h, ModeDepth(mode.format), mode.refresh_rate});
    }
    // A driver that lists no real modes (headless ones) still has a desktop:
    // offer that one size so the program can run.
    if (p.modes.empty()) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            p.modes.push_back({desktop.w, desktop.h, ModeDepth(desktop.format), desktop.refresh_rate});
        } else {
            p.modes.push_back({1024, 768, 32, 60});
        }
    }
    p.modesRead = true;
}

// SDL render driver names for the program's back-end numbers, in the order
// tried when the chosen one is missing.
const char* const kDriverNames[3] = {"opengl", "opengles2", "software"};

int RenderDriverIndex(const char* name) {
    int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// With no desktop session (a terminal over SSH, say) SDL quietly falls back to
// a driver that draws into memory, and the game would run unseen until
// killed. Such a driver is only taken when the user named it in
// SDL_VIDEODRIVER, as headless test runs do.
bool ShowsNothingUnasked() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const bool showsNothing = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return showsNothing && (asked == nullptr || *asked == '\0');
}

// A window that was uncovered, shown again or resized has lost its picture:
// the next frame is drawn and shown even when it is the same as the last.
int WatchWindowEvents(void*, SDL_Event* event) {
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) gfx::ShowAgainNextFrame();
    if (event->type != SDL_WINDOWEVENT) return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            gfx::ShowAgainNextFrame();
            break;
        default:
            break;
    }
    return 0;
}

void UpdateScale() {
    gfx::Display& s = gfx::Screen();
    gfx::SdlDisplay& sdl = gfx::Sdl();
    if (sdl.renderer) SDL_GetRendererOutputSize(sdl.renderer, &s.pixelWidth, &s.pixelHeight);
    s.pixelsPerUnitX = float(s.pixelWidth) / float(gfx::VirtualW());
    s.pixelsPerUnitY = float(s.pixelHeight) / float(gfx::VirtualH());
}

// HERON_PLAIN_RENDERER set to anything but "" or "0" turns the renderer's
// speed-ups off (see graphics_batch.cpp), for debugging and picture comparisons.
bool PlainRendererAsked() {
    const char* value = std::getenv("HERON_PLAIN_RENDERER");
    return PlatformState().plainRendererWanted || (value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0);
}

// ---- Frames in flight on OpenGL ----------------------------------------------

constexpr unsigned kSyncGpuCommandsComplete = 0x9117;  // GL_SYNC_GPU_COMMANDS_COMPLETE
constexpr unsigned kSyncFlushCommandsBit = 0x1;        // GL_SYNC_FLUSH_COMMANDS_BIT
constexpr uint64_t kLongestFenceWaitNs = 1000000000;   // a stuck driver does not stop the game

// Fences come with GL_ARB_sync; a context without it goes without. (A
// driver may hand out an address for any name, so the address alone says
// nothing.)
void LoadFences(gfx::SdlDisplay& sdl) {
    if (!SDL_GL_ExtensionSupported("GL_ARB_sync")) return;
    sdl.glFenceSync = reinterpret_cast<void* (*)(unsigned, unsigned)>(SDL_GL_GetProcAddress("glFenceSync"));
    sdl.glClientWaitSync =
        reinterpret_cast<unsigned (*)(void*, unsigned, uint64_t)>(SDL_GL_GetProcAddress("glClientWaitSync"));
    sdl.glDeleteSync = reinterpret_cast<void (*)(void*)>(SDL_GL_GetProcAddress("glDeleteSync"));
    if (!sdl.glFenceSync || !sdl.glClientWaitSync || !sdl.glDeleteSync) {
        sdl.glFenceSync = nullptr;
        sdl.glClientWaitSync = nullptr;
        sdl.glDeleteSync = nullptr;
    }
}

void DropFences(gfx::SdlDisplay& sdl) {
    if (sdl.lastFrameFence && sdl.glDeleteSync) sdl.glDeleteSync(sdl.lastFrameFence);
    sdl.lastFrameFence = nullptr;
    sdl.glFenceSync = nullptr;
    sdl.glClientWaitSync = nullptr;
    sdl.glDeleteSync = nullptr;
}

// After each frame shown: the frame before it must be drawn by now. Nothing
// else makes the program wait for OpenGL when the picture is never put on a
// screen (SDL's offscreen driver swaps nothing), and Mesa's llvmpipe then
// queues frame after frame, keeping the memory of each queued frame for the
// rest of the context's life: hundreds of megabytes after the engine test.
void BoundFramesInFlight(gfx::SdlDisplay& sdl) {
    if (!sdl.glFenceSync) return;
    void* previous = sdl.lastFrameFence;
    sdl.lastFrameFence = sdl.glFenceSync(kSyncGpuCommandsComplete, 0);
    if (!previous) return;
    sdl.glClientWaitSync(previous, kSyncFlushCommandsBit, kLongestFenceWaitNs);
    sdl.glDeleteSync(previous);
}

}  // namespace

namespace gfx {

SdlDisplay& Sdl() {
    static SdlDisplay display;
    return display;
}

}  // namespace gfx

namespace internal {

void WindowToVirtual(int wx, int wy, float& vx, float& vy) {
    int ww = 0, wh = 0;
    if (gfx::Sdl().window) SDL_GetWindowSize(gfx::Sdl().window, &ww, &wh);
    vx = ww > 0 ? float(wx) * float(gfx::VirtualW()) / float(ww) : float(wx);
    vy = wh > 0 ? float(wy) * float(gfx::VirtualH()) / float(wh) : float(wy);
}

}  // namespace internal

bool InitPlatform() {
    Platform& p = PlatformState();
    if (p.videoUp) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        KeepError("Video could not start");
        return false;
    }
    if (ShowsNothingUnasked()) {
        p.lastError = std::string("SDL found no desktop and started only its \"") + SDL_GetCurrentVideoDriver() +
                      "\" video driver, which shows no window";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return false;
    }
    p.videoUp = true;
    // Sound and joysticks are welcome but not required: the game runs silent
    // and on the keyboard without them.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    // Let SDL queue our geometry calls instead of flushing each one.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_AddEventWatch(WatchWindowEvents, nullptr);
    // The software back-end's window picture goes to the screen as it is (on
    // X11 through shared memory), not as a texture of an OpenGL renderer made
    // for the purpose: without a graphics card that OpenGL draws on the
    // processor too, and every present cost a third of a game frame more.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return true;
}

bool InitPlatformWithoutWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return InitPlatform();
}

void ShutdownPlatform() {
    Platform& p = PlatformState();
    CloseDisplay();
    if (p.videoUp) {
        SDL_DelEventWatch(WatchWindowEvents, nullptr);
        SDL_Quit();
    }
    p.videoUp = false;
    p.modesRead = false;
}

std::string LastDisplayError() { return PlatformState().lastError; }

int CountDisplayModes() {
    ReadModes();
    return int(PlatformState().modes.size());
}

DisplayMode GetDisplayMode(int index) {
    ReadModes();
    if (index < 0 || index >= int(PlatformState().modes.size())) return {};
    return PlatformState().modes[size_t(index)];
}

bool FullscreenModeExists(int width, int height, int depth) {
    ReadModes();
    return std::any_of(PlatformState().modes.begin(), PlatformState().modes.end(), [&](const DisplayMode& m) {
        return m.width == width && m.height == height && m.depth == depth;
    });
}

void SelectBackend(int gfxEngine) { PlatformState().backend = (gfxEngine >= 0 && gfxEngine <= 2) ? gfxEngine : 0; }

std::string ActiveRendererName() {
    SDL_RendererInfo info;
    if (!gfx::Sdl().renderer || SDL_GetRendererInfo(gfx::Sdl().renderer, &info) != 0) return "";
    return info.name;
}

bool OpenDisplay(int width, int height, int depth, int refresh) {
    Platform& p = PlatformState();
    if (!p.videoUp || width <= 0 || height <= 0) {
        if (!p.videoUp) p.lastError = "Video is not started";
        return false;
    }
    CloseDisplay();
    gfx::Display& s = gfx::Screen();
    gfx::SdlDisplay& sdl = gfx::Sdl();
    Uint32 windowFlags = depth > 0 ? SDL_WINDOW_FULLSCREEN : 0;
    sdl.window = SDL_CreateWindow(Utf8(s.caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, windowFlags);
    if (!sdl.window) {
        KeepError("The window could not open");
        return false;
    }
    if (depth > 0) {
        // The mode of that size and depth whose refresh is nearest the wish.
        ReadModes();
        SDL_DisplayMode best{};
        int bestGap = -1;
        int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w != width || m.h != height) continue;
            int gap = std::abs(m.refresh_rate - refresh) + (ModeDepth(m.format) == depth ? 0 : 1000);
            if (bestGap < 0 || gap < bestGap) best = m, bestGap = gap;
        }
        if (bestGap >= 0) SDL_SetWindowDisplayMode(sdl.window, &best);
    }
    for (int k = 0; k < 3 && !sdl.renderer; ++k) {
        int index = RenderDriverIndex(kDriverNames[(p.backend + k) % 3]);
        if (index >= 0) sdl.renderer = SDL_CreateRenderer(sdl.window, index, SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (!sdl.renderer) {
        KeepError("No renderer could start");
        SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
        return false;
    }
    UpdateScale();
    const std::string renderer = ActiveRendererName();
    s.pixelShift = renderer == "software" ? 0.5f : 0.0f;
    s.plainRenderer = PlainRendererAsked();
    s.fillsTurnedImages = renderer == "software" && !s.plainRenderer;
    sdl.glFlush = nullptr;
    if (renderer == "opengl" || renderer == "opengles2") {
        sdl.glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
        LoadFences(sdl);
    }
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    s.white = gfx::MakeTexture(2, 2, white, false);
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    return true;
}

void CloseDisplay() {
    gfx::Display& s = gfx::Screen();
    gfx::SdlDisplay& sdl = gfx::Sdl();
    gfx::DiscardBatch();
    gfx::ForgetKeptPresent();
    gfx::StopFillHelper();
    // Images and fonts belong to the display: the program reloads them after
    // every opening, and their old handles find nothing from now on.
    gfx::FreeAllImages();
    gfx::FreeAllFonts();
    if (s.white) gfx::DestroyTexture(s.white);
    s.white = nullptr;
    DropFences(sdl);
    sdl.glFlush = nullptr;
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl.renderer = nullptr;
    sdl.window = nullptr;
    s.pixelWidth = s.pixelHeight = 0;
}

void seams::UsePlainRenderer(bool on) { PlatformState().plainRendererWanted = on; }
seams::RendererCounts seams::CountRendererShortcuts() {
    seams::RendererCounts counts = gfx::ShortcutCounts();
    counts.textPictureBytes = gfx::TextPictureBytes();
    return counts;
}

bool DisplayIsOpen() { return gfx::Sdl().renderer != nullptr; }
int DisplayPixelWidth() { return gfx::Screen().pixelWidth; }
int DisplayPixelHeight() { return gfx::Screen().pixelHeight; }

void SetCaption(const std::string& caption) {
    gfx::Display& s = gfx::Screen();
    gfx::SdlDisplay& sdl = gfx::Sdl();
    s.caption = caption;
    if (sdl.window) SDL_SetWindowTitle(sdl.window, Utf8(caption).c_str());
}

void SetVirtualResolution(int width, int height) {
    gfx::FlushBatch();
    gfx::Display& s = gfx::Screen();
    s.requestedVirtualWidth = width > 0 ? width : 0;
    s.requestedVirtualHeight = height > 0 ? height : 0;
    UpdateScale();
}

int VirtualWidth() { return gfx::VirtualW(); }
int VirtualHeight() { return gfx::VirtualH(); }

void ClearBackBuffer() {
    gfx::SdlDisplay& sdl = gfx::Sdl();
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Clear, 0, 0, 0, 0, 0, 0, "");
    if (!sdl.renderer) return;
    gfx::QueueClear();
}

void SubmitDraws() {
    gfx::SdlDisplay& sdl = gfx::Sdl();
    if (!sdl.renderer) return;
    gfx::SubmitFrameSoFar();
    SDL_RenderFlush(sdl.renderer);
    // OpenGL drivers queue the commands too; glFlush starts them without
    // waiting for them to finish.
    if (sdl.glFlush) sdl.glFlush();
}

void Present(bool waitForRefresh) {
    gfx::SdlDisplay& sdl = gfx::Sdl();
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Present, 0, 0, 0, 0, 0, 0, "");
    // A frame exactly like the one on show is neither drawn nor shown again.
    gfx::BeforeFrameDraws();
    const bool drawn = sdl.renderer && gfx::FinishFrameDraws();
    gfx::AfterFrameDraws(drawn);
    if (drawn) {
        SDL_RenderPresent(sdl.renderer);
        BoundFramesInFlight(sdl);
    }
    if (waitForRefresh) {
        // A 60 Hz timer stands in for the display refresh in a window; the
        // program's own clock drives it, so tests can control it.
        uint32_t now = MilliSecs();
        uint64_t tick = uint64_t(now) * 60 / 1000 + 1;
        uint32_t target = uint32_t((tick * 1000 + 59) / 60);
        while (int32_t(ElapsedMs(target, MilliSecs())) < 0) SleepMs(1);
    }
    gfx::dropDraws = false;
    internal::OnPresent();
}

void DropDrawsUntilPresent() { gfx::dropDraws = true; }

}  // namespace platform
