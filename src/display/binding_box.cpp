#include "display/binding_box.h"

#include <string>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "input/control_names.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"

namespace {

constexpr int kBoxSize = 48;
constexpr int kBoxCentre = kBoxSize / 2;
constexpr float kIconScale = 3;  // the 16x16 icons fill the box
constexpr int kNameRoom = kBoxSize - 2;

// Icon frames of the crisp strip.
constexpr int kNoIcon = -1, kKeyIcon = 3, kHatIcon = 8, kAxisIcon = 9, kButtonIcon = 10;

struct BoxLook {
    int icon = kNoIcon;
    bool nameCentred = true;  // axis and hat names stand at the box's corner
};

BoxLook LookOf(int code) {
    if (code == 0 || (code >= 9 && code <= 254)) return {kKeyIcon, true};
    if (code < 300) return {};
    const int subCode = code % 50;
    if (subCode < 12) return {kAxisIcon, false};
    if (subCode >= 20 && subCode <= 29) return {kHatIcon, false};
    if (subCode >= 30) return {kButtonIcon, true};
    return {};
}

// Centred on (cx, cy). A name too long for the box (Page Down, Volume Down, or
// any name in the larger text of a small window) is drawn smaller to fit, so
// neighbouring boxes' names never run into each other.
void DrawName(int cx, int cy, const std::string& name) {
    const int width = platform::TextWidth(name), height = platform::TextHeight(name);
    const float scale = width > kNameRoom ? float(kNameRoom) / float(width) : 1.0f;
    SetScaleXY(scale);
    platform::DrawText(float(cx - int(float(width) * scale) / 2), float(cy - int(float(height) * scale) / 2), name);
    SetScaleXY(1);
}

}  // namespace

void DrawBindingBox(int slot, int x, int y, bool capturing) {
    if (slot < 0 || slot >= static_cast<int>(ControlTable.size())) return;
    int& code = ControlTable[slot];
    const int old = code;
    bool lit = false;

    // Capturing goes on every frame while the pointer stays over the box, so
    // a key held there stays bound to it.
    if (capturing && PointerOver(x, y, kBoxSize, kBoxSize)) {
        lit = true;
        const int scanned = ScanControls();
        // Backspace clears the binding; codes below it change nothing, nor does
        // Escape, which opens the pause menu in a game.
        if (scanned > key::Backspace && scanned != key::Escape) code = scanned;
        if (scanned == key::Backspace) code = 0;
    }
    if (ControlCodeDown(code)) lit = true;

    // The icon shows the binding the box started the frame with, the name the
    // binding it ends with: they differ for the one frame of a change.
    const BoxLook look = LookOf(old);
    if (look.icon == kNoIcon) return;
    SetScaleXY(kIconScale);
    DrawImageGlow(iconsCrisp, x, y, look.icon, iconsSmooth, 1.1f, lit ? 1.0f : 0.0f);
    const std::string name = old == 0 ? "?!" : ControlName(code);
    if (look.nameCentred) {
        DrawName(x + kBoxCentre, y + kBoxCentre, name);
    } else {
        DrawName(x, y, name);
    }
}
