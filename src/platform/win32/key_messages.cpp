#include "platform/win32/key_messages.h"

namespace platform::win32 {
namespace {

constexpr int kShift = 16, kControl = 17, kAlt = 18;
constexpr int kLeftShift = 160, kRightShift = 161, kLeftControl = 162, kRightControl = 163, kLeftAlt = 164,
              kRightAlt = 165;
constexpr unsigned kRightShiftScancode = 0x36;

unsigned Scancode(intptr_t lParam) { return (uint32_t(lParam) >> 16) & 0xFFu; }
bool Extended(intptr_t lParam) { return (uint32_t(lParam) >> 24) & 1u; }

}  // namespace

int GameKeyCode(uintptr_t wParam, intptr_t lParam) {
    const int vk = int(wParam & 0xFF);
    switch (vk) {
        // Windows sends Shift without its side; the scancode tells.
        case kShift: return Scancode(lParam) == kRightShiftScancode ? kRightShift : kLeftShift;
        // Right Ctrl and right Alt (AltGr) are extended keys.
        case kControl: return Extended(lParam) ? kRightControl : kLeftControl;
        case kAlt: return Extended(lParam) ? kRightAlt : kLeftAlt;
        case 0xFF: return 0;  // no key: a scancode Windows could not name
        default: return vk;
    }
}

}  // namespace platform::win32
