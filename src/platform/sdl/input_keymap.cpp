/*
 * Turns SDL key events into Windows virtual-key codes. The pair table is expanded once, on first
 * use, into an array indexed by scancode, where 0 marks a position with no code. VirtualKeyFromSdl
 * first looks at the layout's keycode. A letter, digit or punctuation key is moved to the US
 * position of that character, so the code follows what the key prints. Any other key falls back to
 * its physical scancode. On a layout whose key at the US Q position prints A, SDLK_a maps to
 * SDL_SCANCODE_A and gives 65.
 */
#include "platform/sdl/input_keymap.h"

#include <array>

namespace platform::internal {
namespace {

// One scancode and its virtual-key code. Two pairs may share a code: both Return and keypad Enter
// give 13.
struct KeyPair {
    SDL_Scancode scancode;
    int vk;
};

// The one table from SDL key positions to Windows virtual-key codes.
constexpr KeyPair kKeyTable[] = {
    {SDL_SCANCODE_BACKSPACE, 8},    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_CLEAR, 12},       {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},    {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_CAPSLOCK, 20},    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_SPACE, 32},       {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},    {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},        {SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_UP, 38},          {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},        {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_INSERT, 45},      {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_0, 48},           {SDL_SCANCODE_1, 49},
    {SDL_SCANCODE_2, 50},           {SDL_SCANCODE_3, 51},
    {SDL_SCANCODE_4, 52},           {SDL_SCANCODE_5, 53},
    {SDL_SCANCODE_6, 54},           {SDL_SCANCODE_7, 55},
    {SDL_SCANCODE_8, 56},           {SDL_SCANCODE_9, 57},
    {SDL_SCANCODE_A, 65},           {SDL_SCANCODE_B, 66},
    {SDL_SCANCODE_C, 67},           {SDL_SCANCODE_D, 68},
    {SDL_SCANCODE_E, 69},           {SDL_SCANCODE_F, 70},
    {SDL_SCANCODE_G, 71},           {SDL_SCANCODE_H, 72},
    {SDL_SCANCODE_I, 73},           {SDL_SCANCODE_J, 74},
    {SDL_SCANCODE_K, 75},           {SDL_SCANCODE_L, 76},
    {SDL_SCANCODE_M, 77},           {SDL_SCANCODE_N, 78},
    {SDL_SCANCODE_O, 79},           {SDL_SCANCODE_P, 80},
    {SDL_SCANCODE_Q, 81},           {SDL_SCANCODE_R, 82},
    {SDL_SCANCODE_S, 83},           {SDL_SCANCODE_T, 84},
    {SDL_SCANCODE_U, 85},           {SDL_SCANCODE_V, 86},
    {SDL_SCANCODE_W, 87},           {SDL_SCANCODE_X, 88},
    {SDL_SCANCODE_Y, 89},           {SDL_SCANCODE_Z, 90},
    {SDL_SCANCODE_LGUI, 91},        {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_APPLICATION, 93}, {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_1, 97},        {SDL_SCANCODE_KP_2, 98},
    {SDL_SCANCODE_KP_3, 99},        {SDL_SCANCODE_KP_4, 100},
    {SDL_SCANCODE_KP_5, 101},       {SDL_SCANCODE_KP_6, 102},
    {SDL_SCANCODE_KP_7, 103},       {SDL_SCANCODE_KP_8, 104},
    {SDL_SCANCODE_KP_9, 105},       {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107},    {SDL_SCANCODE_KP_COMMA, 108},
    {SDL_SCANCODE_KP_MINUS, 109},   {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},  {SDL_SCANCODE_F1, 112},
    {SDL_SCANCODE_F2, 113},         {SDL_SCANCODE_F3, 114},
    {SDL_SCANCODE_F4, 115},         {SDL_SCANCODE_F5, 116},
    {SDL_SCANCODE_F6, 117},         {SDL_SCANCODE_F7, 118},
    {SDL_SCANCODE_F8, 119},         {SDL_SCANCODE_F9, 120},
    {SDL_SCANCODE_F10, 121},        {SDL_SCANCODE_F11, 122},
    {SDL_SCANCODE_F12, 123},        {SDL_SCANCODE_F13, 124},
    {SDL_SCANCODE_F14, 125},        {SDL_SCANCODE_F15, 126},
    {SDL_SCANCODE_F16, 127},        {SDL_SCANCODE_F17, 128},
    {SDL_SCANCODE_F18, 129},        {SDL_SCANCODE_F19, 130},
    {SDL_SCANCODE_F20, 131},        {SDL_SCANCODE_F21, 132},
    {SDL_SCANCODE_F22, 133},        {SDL_SCANCODE_F23, 134},
    {SDL_SCANCODE_F24, 135},        {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145}, {SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_RSHIFT, 161},     {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163},      {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_RALT, 165},       {SDL_SCANCODE_AUDIOMUTE, 173},
    {SDL_SCANCODE_VOLUMEDOWN, 174}, {SDL_SCANCODE_VOLUMEUP, 175},
    {SDL_SCANCODE_AUDIONEXT, 176},  {SDL_SCANCODE_AUDIOPREV, 177},
    {SDL_SCANCODE_AUDIOSTOP, 178},  {SDL_SCANCODE_AUDIOPLAY, 179},
    {SDL_SCANCODE_SEMICOLON, 186},  {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},      {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},     {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},      {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},  {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

// Built once by the lambda into a function-local static. Scancodes missing from the table stay 0.
// If a scancode were listed twice, the later pair would win. Every code in the table is below 256,
// so unsigned char holds it.
const std::array<unsigned char, SDL_NUM_SCANCODES>& CodeByScancode() {
    static const auto table = [] {
        std::array<unsigned char, SDL_NUM_SCANCODES> codes{};
        for (const KeyPair& pair : kKeyTable) codes[pair.scancode] = static_cast<unsigned char>(pair.vk);
        return codes;
    }();
    return table;
}

// Where a character key sits on a US keyboard, so letters, digits and
// punctuation are named by what the player's layout prints on them.
SDL_Scancode UsPositionOf(SDL_Keycode keycode) {
    // Relies on SDLK_a to SDLK_z and SDL_SCANCODE_A to SDL_SCANCODE_Z both being contiguous. For
    // example, SDLK_c becomes SDL_SCANCODE_A + 2, which is SDL_SCANCODE_C and gives 67.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (keycode - SDLK_a));
    // 1 to 9 are handled apart from 0 because the keycode for 0 comes before 1, while the scancode
    // for 0 comes after 9.
    if (keycode >= SDLK_1 && keycode <= SDLK_9)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (keycode - SDLK_1));
    switch (keycode) {
        case SDLK_0: return SDL_SCANCODE_0;
        case SDLK_SEMICOLON: return SDL_SCANCODE_SEMICOLON;
        case SDLK_EQUALS: return SDL_SCANCODE_EQUALS;
        case SDLK_COMMA: return SDL_SCANCODE_COMMA;
        case SDLK_MINUS: return SDL_SCANCODE_MINUS;
        case SDLK_PERIOD: return SDL_SCANCODE_PERIOD;
        case SDLK_SLASH: return SDL_SCANCODE_SLASH;
        case SDLK_BACKQUOTE: return SDL_SCANCODE_GRAVE;
        case SDLK_LEFTBRACKET: return SDL_SCANCODE_LEFTBRACKET;
        case SDLK_BACKSLASH: return SDL_SCANCODE_BACKSLASH;
        case SDLK_RIGHTBRACKET: return SDL_SCANCODE_RIGHTBRACKET;
        case SDLK_QUOTE: return SDL_SCANCODE_APOSTROPHE;
        // Keys that print no character, such as F1 or the arrows, return unknown, which sends the
        // caller to the physical scancode.
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

}  // namespace

int VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode) {
    SDL_Scancode position = UsPositionOf(keycode);
    // For F1, the keycode has no US position, so SDL_SCANCODE_F1 is used and gives 112.
    if (position == SDL_SCANCODE_UNKNOWN) position = scancode;
    // Keeps the array index in bounds. A scancode outside SDL's range gives 0, the same as an
    // unmapped key.
    if (position < 0 || position >= SDL_NUM_SCANCODES) return 0;
    return CodeByScancode()[position];
}

}  // namespace platform::internal
