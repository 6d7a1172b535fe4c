// The browser back-end: the page's canvas as the window, WebGL as the
// renderer, the frame's yield to the browser. The back-end's facilities and
// where each lives (docs/platform-layers.md):
//   window and drawing  web_display.cpp, web_gl_objects.cpp, web_batch.cpp,
//                       web_textures.cpp
//   audio device        web_audio.cpp (Web Audio pulling from the mixer)
//   input events        web_input.cpp, web_keymap.cpp; joysticks web_gamepads.cpp
//   clock, sleep, exit  web_system.cpp
//   files and folders   web_files.cpp (the player's folder in IndexedDB)
//   HTTP request        web_fetch.cpp (one fetch behind the TCP calls)
// The page itself (canvas, progress bar, messages) is page/index.html.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/internal.h"
#include "platform/system.h"
#include "platform/web/web_display.h"
#include "platform/web/web_yield.h"

namespace platform {

namespace {

struct Platform {
    bool up = false;
    std::string lastError;
};

Platform& PlatformState() {
    static Platform p;
    return p;
}

// The sizes the settings panel offers: the canvas may take any of them; the
// page scales the picture to fit, keeping its shape.
constexpr DisplayMode kModes[] = {{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 960, 32, 60}};

void UpdateScale() {
    gfx::Display& s = gfx::Screen();
    s.pixelWidth = gfx::Web().width;
    s.pixelHeight = gfx::Web().height;
    s.pixelsPerUnitX = float(s.pixelWidth) / float(gfx::VirtualW());
    s.pixelsPerUnitY = float(s.pixelHeight) / float(gfx::VirtualH());
}

// SDL's texts and ours are Latin-1; the page's title is UTF-16.
EM_JS(void, heron_set_title, (const char* text, int length), {
    let title = "";
    for (let i = 0; i < length; ++i) title += String.fromCharCode(HEAPU8[text + i]);
    document.title = title;
});

EM_JS(void, heron_size_canvas, (int width, int height, int fullscreen), {
    const canvas = Module["canvas"];
    canvas.width = width;
    canvas.height = height;
    if (Module["heronFitCanvas"]) Module["heronFitCanvas"]();
    if (fullscreen && Module["heronFullscreen"]) Module["heronFullscreen"]();
});

}  // namespace

namespace internal {

void WindowToVirtual(int wx, int wy, float& vx, float& vy) {
    const int ww = gfx::Web().width, wh = gfx::Web().height;
    vx = ww > 0 ? float(wx) * float(gfx::VirtualW()) / float(ww) : float(wx);
    vy = wh > 0 ? float(wy) * float(gfx::VirtualH()) / float(wh) : float(wy);
}

}  // namespace internal

bool InitPlatform() {
    PlatformState().up = true;
    return true;
}

// Replays checked without a window need nothing of the page.
bool InitPlatformWithoutWindow() { return InitPlatform(); }

void ShutdownPlatform() {
    CloseDisplay();
    PlatformState().up = false;
}

std::string LastDisplayError() { return PlatformState().lastError; }
int CountDisplayModes() { return int(sizeof kModes / sizeof kModes[0]); }

DisplayMode GetDisplayMode(int index) {
    if (index < 0 || index >= CountDisplayModes()) return {};
    return kModes[index];
}

bool FullscreenModeExists(int width, int height, int depth) {
    for (const DisplayMode& m : kModes)
        if (m.width == width && m.height == height && m.depth == depth) return true;
    return false;
}

void SelectBackend(int) {}
std::string ActiveRendererName() { return gfx::Web().context ? "webgl" : ""; }

bool OpenDisplay(int width, int height, int depth, int) {
    Platform& p = PlatformState();
    if (!p.up || width <= 0 || height <= 0) {
        p.lastError = p.up ? "no size to open" : "Video is not started";
        return false;
    }
    CloseDisplay();
    gfx::WebDisplay& web = gfx::Web();
    web.width = width;
    web.height = height;
    heron_size_canvas(width, height, depth > 0 ? 1 : 0);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    // WebGL 2 reads frames back without waiting (web_read_back.cpp); the
    // drawing itself asks no more than WebGL 1 gives.
    attributes.majorVersion = 2;
    web.context = emscripten_webgl_create_context("#canvas", &attributes);
    if (web.context <= 0) {
        attributes.majorVersion = 1;
        web.context = emscripten_webgl_create_context("#canvas", &attributes);
    }
    if (web.context <= 0) {
        web.context = 0;
        p.lastError = "this browser gives the page no WebGL";
        return false;
    }
    emscripten_webgl_make_context_current(web.context);
    if (!gfx::MakeDrawingObjects()) {
        p.lastError = "WebGL could not build the game's shader or frame";
        CloseDisplay();
        return false;
    }
    UpdateScale();
    gfx::Display& s = gfx::Screen();
    s.pixelShift = 0;
    s.plainRenderer = false;
    s.fillsTurnedImages = false;
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    s.white = gfx::MakeTexture(2, 2, white, false);
    return true;
}

void CloseDisplay() {
    gfx::Display& s = gfx::Screen();
    gfx::WebDisplay& web = gfx::Web();
    gfx::DiscardBatch();
    gfx::ForgetKeptPresent();
    gfx::StopFillHelper();
    gfx::FreeAllImages();
    gfx::FreeAllFonts();
    if (s.white) gfx::DestroyTexture(s.white);
    s.white = nullptr;
    gfx::FreeDrawingObjects();
    if (web.context) emscripten_webgl_destroy_context(web.context);
    web.context = 0;
    s.pixelWidth = s.pixelHeight = 0;
}

void seams::UsePlainRenderer(bool) {}
seams::RendererCounts seams::CountRendererShortcuts() {
    seams::RendererCounts counts = gfx::ShortcutCounts();
    counts.textPictureBytes = gfx::TextPictureBytes();
    return counts;
}

bool DisplayIsOpen() { return gfx::Web().context != 0; }
int DisplayPixelWidth() { return gfx::Screen().pixelWidth; }
int DisplayPixelHeight() { return gfx::Screen().pixelHeight; }

void SetCaption(const std::string& caption) {
    gfx::Screen().caption = caption;
    heron_set_title(caption.data(), int(caption.size()));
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
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Clear, 0, 0, 0, 0, 0, 0, "");
    if (gfx::Web().context) gfx::QueueClear();
}

void SubmitDraws() {}

void Present(bool waitForRefresh) {
    if (seams::drawWatcher) seams::drawWatcher(DrawKind::Present, 0, 0, 0, 0, 0, 0, "");
    gfx::BeforeFrameDraws();
    const bool drawn = gfx::FinishFrameDraws();
    gfx::AfterFrameDraws(drawn);
    if (drawn) gfx::ShowFrame();
    // Counted for the page's tests and its frame-time figures. The page's
    // bench sets heronFrameMs to a list: each frame's own time (since the
    // last present's yield, less the time given to the browser) is added to it.
    static double frameStartAt = 0;  // when the browser handed back control after the last present
    const double now = emscripten_get_now();
    const double ownMs = frameStartAt > 0 ? now - frameStartAt - web::YieldedMsSinceStartFrame() : -1;
    EM_ASM({
        Module["heronFrames"] = (Module["heronFrames"] || 0) + 1;
        const times = Module["heronFrameMs"];
        if (times && $0 >= 0 && times.length < 100000) times.push($0);
    }, ownMs);
    // The browser shows the canvas only once we give it control: every
    // frame yields at least once. On a display of about 60 refreshes a second
    // the frame, already paced, is handed over at the next refresh, so no
    // frame is drawn that the page would not show: where the browser draws on
    // the processor, a frame drawn for nothing is time taken from the next.
    if (waitForRefresh || web::RefreshPacesFrames()) {
        web::YieldUntilNextRefresh();
    } else if (!web::YieldedSincePresent()) {
        web::YieldNow();
    }
    web::StartFrame();
    frameStartAt = emscripten_get_now();
    gfx::dropDraws = false;
    internal::OnPresent();
}

void DropDrawsUntilPresent() { gfx::dropDraws = true; }

}  // namespace platform
