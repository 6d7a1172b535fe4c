/*
 * Turns a browser key-position name into a virtual-key number, or 0. Letters and digits come from
 * the layout's keyCode when it is a letter or digit, and otherwise from the last character of
 * "KeyX" or "DigitN". F1 to F24 are parsed from the name, and any other name is looked up in a
 * fixed table.
 */
#include "platform/web/web_keymap.h"

#include <cstring>

namespace platform::web {

namespace {

struct KeyPair {
    const char* code;
    int vk;
};

// The one table from the page's key positions to virtual-key codes.
constexpr KeyPair kKeyTable[] = {
    {"Backspace", 8},     {"Tab", 9},           {"NumpadClear", 12},   {"Enter", 13},
    {"NumpadEnter", 13},  {"Pause", 19},        {"CapsLock", 20},      {"Escape", 27},
    {"Space", 32},        {"PageUp", 33},       {"PageDown", 34},      {"End", 35},
    {"Home", 36},         {"ArrowLeft", 37},    {"ArrowUp", 38},       {"ArrowRight", 39},
    {"ArrowDown", 40},    {"PrintScreen", 44},  {"Insert", 45},        {"Delete", 46},
    {"MetaLeft", 91},     {"MetaRight", 92},    {"ContextMenu", 93},   {"Numpad0", 96},
    {"Numpad1", 97},      {"Numpad2", 98},      {"Numpad3", 99},       {"Numpad4", 100},
    {"Numpad5", 101},     {"Numpad6", 102},     {"Numpad7", 103},      {"Numpad8", 104},
    {"Numpad9", 105},     {"NumpadMultiply", 106}, {"NumpadAdd", 107}, {"NumpadComma", 108},
    {"NumpadSubtract", 109}, {"NumpadDecimal", 110}, {"NumpadDivide", 111},
    {"NumLock", 144},     {"ScrollLock", 145},  {"ShiftLeft", 160},    {"ShiftRight", 161},
    {"ControlLeft", 162}, {"ControlRight", 163}, {"AltLeft", 164},     {"AltRight", 165},
    {"AudioVolumeMute", 173}, {"AudioVolumeDown", 174}, {"AudioVolumeUp", 175},
    {"MediaTrackNext", 176}, {"MediaTrackPrevious", 177}, {"MediaStop", 178}, {"MediaPlayPause", 179},
    {"Semicolon", 186},   {"Equal", 187},       {"Comma", 188},        {"Minus", 189},
    {"Period", 190},      {"Slash", 191},       {"Backquote", 192},    {"BracketLeft", 219},
    {"Backslash", 220},   {"BracketRight", 221}, {"Quote", 222},       {"IntlBackslash", 226},
};

// Virtual-key codes for letters and digits equal their uppercase ASCII codes.
bool LetterOrDigit(unsigned long vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

}  // namespace

int VirtualKeyFromCode(const std::string& code, unsigned long layoutKeyCode) {
    // Keys that print a letter or digit on the player's layout go by it.
    const bool characterKey = code.rfind("Key", 0) == 0 || code.rfind("Digit", 0) == 0;
    // On a layout printing A where the position is named "KeyQ", keyCode 65 gives 65; a keyCode
    // that is not a letter or digit falls through to the position.
    if (characterKey && LetterOrDigit(layoutKeyCode)) return int(layoutKeyCode);
    // Position fallback: "KeyQ" gives 'Q', 81.
    if (code.size() == 4 && code.rfind("Key", 0) == 0 && code[3] >= 'A' && code[3] <= 'Z') return code[3];
    if (code.size() == 6 && code.rfind("Digit", 0) == 0 && code[5] >= '0' && code[5] <= '9') return code[5];
    // F1 to F24 are 112 onwards.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        // "F12" gives 1×10+2 = 12, so 123; "F1" gives 112. A second character that is not a digit
        // is turned away just below.
        const int number = code.size() == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
        if (code.size() == 3 && (code[2] < '0' || code[2] > '9')) return 0;
        // Names like "F25" or "F0" give 0.
        return number >= 1 && number <= 24 ? 111 + number : 0;
    }
    // Linear search; several names may share a code, as Enter and NumpadEnter both give 13.
    for (const KeyPair& pair : kKeyTable)
        if (code == pair.code) return pair.vk;
    return 0;
}

}  // namespace platform::web
