// The diagnostics overlay that F12 switches: frame rate, memory and sprite counts.
#include <string>

#include "display/assets.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/graphics.h"
#include "platform/system.h"

void DrawOverlay() {
    // Our memory figures: "Collection" is what handing free heap pages back
    // to the system released on the last collecting frame, "Used Memory" the
    // bytes the allocator has handed out and not yet had back.
    struct Line {
        int y, font;
        std::string text;
    };
    const Line lines[] = {
        {2, 1, std::to_string(smoothedFps)},
        {40, 2, "Collection : " + std::to_string(reclaimedBytes)},
        {60, 2, "Used Memory : " + std::to_string(platform::MemoryInUse())},
        {80, 2, "Drawn Images : " + std::to_string(spriteCount[1]) + "/" + std::to_string(spriteBudget[1])},
        {100, 2, "Drawn Glow : " + std::to_string(spriteCount[2]) + "/" + std::to_string(spriteBudget[2])},
        {120, 2, "Drawn Particles : " + std::to_string(spriteCount[3]) + "/" + std::to_string(spriteBudget[3])},
        {150, 2, "Hit F12 to remove this"},
    };
    SetColourAlpha(255, 255, 255);
    SetScaleXY(1.5f, 1.5f);
    for (const Line& line : lines) {
        platform::SetFont(namedFonts[line.font]);
        DrawTextAligned(2, line.y, line.text, 0, 0);
    }
}

