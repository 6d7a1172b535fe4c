#include "input/control_names.h"

#include <array>

namespace {

// Names of the keyboard keys by Windows virtual-key code; empty where a key has no name of its own.
const std::array<std::string, 300>& KeyNames() {
    static const std::array<std::string, 300> names = [] {
        std::array<std::string, 300> n{};
        auto run = [&n](int first, std::initializer_list<const char*> texts) {
            // Built, then moved in: assigning the text in place trips a false
            // overlap warning of GCC 12's inlining.
            for (const char* text : texts) n[first++] = std::string(text);
        };
        run(1, {"Left Mousebutton", "Right Mousebutton", "Middle Mousebutton"});
        run(8, {"Backspace", "Tab"});
        run(12, {"Clear", "Return"});
        run(19, {"Pause", "CapsLock"});
        run(27, {"Escape"});
        run(32, {"Space", "Page Up", "Page Down", "End", "Home", "Left", "Up", "Right", "Down", "Select",
                 "Print", "Execute", "Screen", "Insert", "Delete", "Help"});
        for (int digit = 0; digit <= 9; ++digit) {
            n[48 + digit] = std::string(1, char('0' + digit));
            n[96 + digit] = n[48 + digit];  // the numeric keypad
        }
        for (int letter = 0; letter < 26; ++letter) n[65 + letter] = std::string(1, char('A' + letter));
        run(91, {"Sys Left", "Sys Right"});
        run(106, {"*", "+"});
        run(109, {"-", ".", "/"});
        for (int f = 1; f <= 12; ++f) n[111 + f] = std::string("F").append(std::to_string(f));
        run(144, {"NumLock", "ScrollLock"});
        run(160, {"LShift", "RShift", "LControl", "RControl", "LAlt", "RAlt"});
        run(173, {"Mute", "Volume Down", "Volume Up"});
        // Punctuation is named as a US keyboard prints it on the key caps
        // (192 is the backquote key, 222 the apostrophe). The platform gives a
        // key that types one of these characters the code of the US key that
        // types it, so on other layouts the name is what that key types too.
        // No US key has 223; it is the backquote key of a UK board.
        run(186, {";", "=", ",", "-", ".", "/", "`"});
        run(219, {"[", "\\", "]", "'", "`"});
        run(226, {"\\"});
        return n;
    }();
    return names;
}

const char* const kAxisNames[12] = {"Y-", "Y+", "X-", "X+", "Z-", "Z+", "U-", "U+", "V-", "V+", "R-", "R+"};

std::string JoystickControlName(int subCode) {
    if (subCode < 12) return kAxisNames[subCode];
    switch (subCode) {
        case 20: return "Up";
        case 23: return "Left";
        case 25: return "Right";
        case 28: return "Down";
        default: return std::to_string(subCode - 30);  // buttons count from 0
    }
}

}  // namespace

std::string ControlName(int code) {
    if (code >= 300) return JoystickControlName(code % 50);
    // Codes the table does not name only come from a hand-edited Setup.ini or
    // an odd key on the redefine screen; showing the number beats an empty box.
    if (code <= 0) return "Unbound";
    const std::string& name = KeyNames()[code];
    return name.empty() ? "Key " + std::to_string(code) : name;
}
