// The event pump: SDL's window and input events into the polled state.
#include <SDL.h>

#include "platform/input.h"
#include "platform/sdl/input_keymap.h"
#include "platform/input_state.h"

namespace platform {
namespace {

// SDL numbers the mouse buttons left, middle, right; the game left, right, middle.
int GameButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

// Queues the code points of a UTF-8 text; a malformed byte is skipped.
void QueueUtf8(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; bytes[i] != 0;) {
        const unsigned char lead = bytes[i];
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0) {
            ++i;
            continue;
        }
        int code = length == 1 ? lead : lead & (0x7F >> length);
        int taken = 1;
        while (taken < length && (bytes[i + taken] & 0xC0) == 0x80)
            code = (code << 6) | (bytes[i + taken++] & 0x3F);
        if (taken == length) internal::QueueTypedChar(code);
        i += taken;
    }
}

// Typed characters arrive only while text input is on; the game reads them
// whenever it likes, so it stays on while the video system runs.
void KeepTextInputOn() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !SDL_IsTextInputActive()) SDL_StartTextInput();
}

}  // namespace

void PumpEvents() {
    KeepTextInputOn();
    SDL_Event event;
    while (SDL_PollEvent(&event) > 0) {
        switch (event.type) {
            case SDL_KEYDOWN:
                if (event.key.repeat == 0)
                    internal::PressKey(
                        internal::VirtualKeyFromSdl(event.key.keysym.scancode, event.key.keysym.sym));
                break;
            case SDL_KEYUP:
                internal::ReleaseKey(
                    internal::VirtualKeyFromSdl(event.key.keysym.scancode, event.key.keysym.sym));
                break;
            case SDL_TEXTINPUT: QueueUtf8(event.text.text); break;
            case SDL_MOUSEBUTTONDOWN: internal::PressMouseButton(GameButton(event.button.button)); break;
            case SDL_MOUSEBUTTONUP: internal::ReleaseMouseButton(GameButton(event.button.button)); break;
            case SDL_QUIT: internal::SetCloseRequested(true); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) internal::SetCloseRequested(true);
                break;
            default: break;
        }
    }
}

}  // namespace platform
