#pragma once
// Key codes: Windows virtual-key codes, the same numbers everywhere (the key
// map, KeyDown and KeyHit, the control table, Setup.ini, the tests). Plain
// constants with no SDL in sight, so every layer may include this header.

namespace key {
enum : int {
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,  // either side; the key scan reports the sided codes below
    Control = 17,
    Alt = 18,
    Escape = 27,
    Space = 32,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Digit0 = 48,  // Digit1 to Digit9 follow in order
    Digit1 = 49,
    Digit2 = 50,
    Digit3 = 51,
    A = 65,  // B to Z follow in order
    C = 67,
    V = 86,
    W = 87,
    X = 88,
    Z = 90,
    F1 = 112,  // F2 to F24 follow in order
    F2 = 113,
    F3 = 114,
    F4 = 115,
    F5 = 116,
    F9 = 120,
    F11 = 122,
    F12 = 123,
    LeftShift = 160,
    RightShift = 161,
    LeftControl = 162,
    RightControl = 163,
    LeftAlt = 164,
    RightAlt = 165,
};
}  // namespace key
