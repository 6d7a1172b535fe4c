#pragma once
// The redefine-controls boxes: one 48x48 square per binding, laid out by the
// settings panel like a game pad. Point at a box and press the new control to
// bind it; Backspace clears it. A box lights up while its control is down, so
// a player can try the bindings on the spot.

// Handles and draws the box of ControlTable slot `slot`, top-left corner at
// (x, y), in the current colour and font. It captures only while `capturing`
// (the panel has finished sliding in) and the pointer is strictly inside it.
void DrawBindingBox(int slot, int x, int y, bool capturing);
