// The event pump: the page's keyboard and mouse into the polled state. The
// browser calls us between frames; the handlers set the state at once, and
// PumpEvents only lets go of the keys the page's buttons pressed.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <vector>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/input_state.h"
#include "platform/internal.h"
#include "platform/web/web_display.h"
#include "platform/web/web_keymap.h"

namespace platform {

namespace {

struct Pointer {
    int x = 0, y = 0;  // canvas pixels
    bool seen = false;
};

Pointer& PointerState() {
    static Pointer pointer;
    return pointer;
}

bool listening = false;
// Keys the page's buttons pressed, let go at the next pump but one, so the
// game sees them down for a frame.
std::vector<int> tapped, tappedLastPump;

// Queues the code points of a UTF-8 text of one character.
void QueueTyped(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int code = 0, length = 0;
    if (bytes[0] < 0x80) code = bytes[0], length = 1;
    else if ((bytes[0] >> 5) == 0x6) code = bytes[0] & 0x1F, length = 2;
    else if ((bytes[0] >> 4) == 0xE) code = bytes[0] & 0x0F, length = 3;
    else if ((bytes[0] >> 3) == 0x1E) code = bytes[0] & 0x07, length = 4;
    else return;
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    if (bytes[length] != 0 || code < 32 || code == 127) return;  // a key's name, not a character
    internal::QueueTypedChar(code);
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const int vk = web::VirtualKeyFromCode(event->code, event->keyCode);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (vk != 0 && !event->repeat) internal::PressKey(vk);
        if (!event->ctrlKey && !event->metaKey) QueueTyped(event->key);
    } else if (vk != 0) {
        internal::ReleaseKey(vk);
    }
    // The browser keeps its shortcuts with Ctrl or Cmd (copy, paste, new
    // tab); every other key the game knows is the game's.
    return vk != 0 && !event->ctrlKey && !event->metaKey;
}

// Where the canvas's top left corner is in the page's window.
EM_JS(void, heron_canvas_corner, (double* left, double* top), {
    const box = Module["canvas"].getBoundingClientRect();
    HEAPF64[left >> 3] = box.left;
    HEAPF64[top >> 3] = box.top;
});

// The canvas is scaled to fit the page: its CSS pixels to its own. Measured
// from the canvas's corner, since a button let go is heard on the window.
void TrackPointer(const EmscriptenMouseEvent* event) {
    double cssWidth = 0, cssHeight = 0, left = 0, top = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    heron_canvas_corner(&left, &top);
    const double x = double(event->clientX) - left, y = double(event->clientY) - top;
    const gfx::WebDisplay& web = gfx::Web();
    Pointer& p = PointerState();
    p.x = int(std::lround(cssWidth > 0 ? x * web.width / cssWidth : x));
    p.y = int(std::lround(cssHeight > 0 ? y * web.height / cssHeight : y));
    p.seen = true;
}

// The page numbers the buttons left, middle, right; the game left, right, middle.
int GameButton(unsigned short button) { return button == 0 ? 1 : button == 2 ? 2 : button == 1 ? 3 : 0; }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    TrackPointer(event);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) internal::PressMouseButton(GameButton(event->button));
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) internal::ReleaseMouseButton(GameButton(event->button));
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

// A tab left in the background gets its keys back up: the key-up went elsewhere.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    internal::ReleaseAllKeys();
    return EM_FALSE;
}

void Listen() {
    if (listening) return;
    listening = true;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, OnKey);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, OnMouse);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, OnBlur);
}

}  // namespace

// The page's buttons stand in for keys the browser keeps (F11, F12, ...).
extern "C" EMSCRIPTEN_KEEPALIVE void heron_tap_key(int vk) {
    if (vk <= 0 || vk > 255) return;
    internal::PressKey(vk);
    tapped.push_back(vk);
}

void PumpEvents() {
    Listen();
    for (int vk : tappedLastPump) internal::ReleaseKey(vk);
    tappedLastPump.swap(tapped);
    tapped.clear();
}

namespace internal {

bool WindowPointer(int& wx, int& wy) {
    if (!gfx::Web().context || !PointerState().seen) return false;
    wx = PointerState().x;
    wy = PointerState().y;
    return true;
}

// A page may not move the player's pointer; the game's own follows it.
void WarpWindowPointer(float, float, int, int) {}

}  // namespace internal

void ShowPointer() { EM_ASM({ if (Module["canvas"]) Module["canvas"].style.cursor = "default"; }); }
void HidePointer() { EM_ASM({ if (Module["canvas"]) Module["canvas"].style.cursor = "none"; }); }

}  // namespace platform
