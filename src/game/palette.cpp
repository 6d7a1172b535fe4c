/*
 * Keeps 28 colour entries in one shared array, with the current RGB at 3i and the target RGB at
 * 200 + 3i. InitPalette sets the targets, FadePalette walks the current values toward them, and
 * UsePaletteColour draws with the current values.
 */
#include "game/palette.h"

#include "display/draw_helpers.h"

std::array<int, 400> palette{};

namespace {

constexpr int kEntries = 28;
constexpr int kTargetBase = 200;
constexpr int kFallbackEntry = 13;  // the middle grey

bool ValidEntry(int entry) { return entry >= 0 && entry < kEntries; }

}  // namespace

void SetPaletteTarget(int entry, int red, int green, int blue) {
    if (!ValidEntry(entry)) return;
    // Entry 2, for example, writes slots 206, 207 and 208.
    palette[kTargetBase + 3 * entry] = red;
    palette[kTargetBase + 3 * entry + 1] = green;
    palette[kTargetBase + 3 * entry + 2] = blue;
}

void InitPalette() {
    // Entries 0 to 26: a colour cube of the levels 0, 128, 255, numbered 9g + 3r + b.
    const int levels[3] = {0, 128, 255};
    int entry = 0;
    for (int green : levels)
        for (int red : levels)
            for (int blue : levels) SetPaletteTarget(entry++, red, green, blue);
    SetPaletteTarget(27, 255, 100, 100);
}

void FadePalette(int step) {
    if (step <= 0) return;
    // With step 100, a channel going from 0 toward 255 reads 100, 200, then 255; it stops exactly
    // on the target.
    for (int slot = 0; slot < 3 * kEntries; ++slot) {
        int& current = palette[slot];
        const int target = palette[kTargetBase + slot];
        // Compared as distances, so a huge step cannot overflow.
        if (current < target)
            current = target - current <= step ? target : current + step;
        else if (current > target)
            current = current - target <= step ? target : current - step;
    }
}

void UsePaletteColour(int entry, float alpha) {
    if (!ValidEntry(entry)) entry = kFallbackEntry;
    SetColourAlpha(float(palette[3 * entry]), float(palette[3 * entry + 1]), float(palette[3 * entry + 2]),
                   alpha);
}

// Targets are zeroed too, so fading leaves the colours black until InitPalette runs again.
void ResetPalette() { palette.fill(0); }
