#include "display/engine_test.h"

#include <algorithm>
#include <string>

#include "display/assets.h"
#include "display/display_state.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "shell/log.h"
#include "shell/random.h"
#include "shell/settings.h"

namespace {

constexpr int kSlowAim = 30;
constexpr int kStepSprites = 500;
constexpr int kMostSprites = 20000;
constexpr int kFramesPerStep = 10;
// Held as a single-precision float on purpose and multiplied in double: a
// multiple of 500 then gives one less than nine tenths (20000 gives 17999).
constexpr float kBudgetShare = 0.9f;

void BeginTestFrame() {
    ClearFrame(1);
    ResetDrawState();
    DrawBackground();
}

// The two logos, the series logo toward the top left and the community logo toward the bottom right;
// s runs to 1 as they slide into place.
void DrawLogos(float s) {
    const float width = float(virtualWidth), height = float(virtualHeight);
    SetScaleXY(1.5f);
    platform::DrawImage(logoImage, 0.3f * s * width, 0.3f * height, 0);
    platform::DrawImage(communityLogoImage, width - 0.3f * s * width, height - 0.3f * height, 0);
    SetScaleXY(1);
}

void RunIntro() {
    for (int n = kStepSprites; n <= 15000; n += kStepSprites) {
        BeginTestFrame();
        DrawLogos(ClampFloat(float(n) / kStepSprites / 15 - 1, -1, 1));
        FinishFrame(0);
    }
}

// Invisible sprites: the cost of drawing them without changing the picture.
void DrawTestSprites(int count, int spriteScale) {
    for (int i = 0; i < count; ++i) {
        SetRotationDeg(float(RandInt(1, 360)));
        SetColourAlpha(0, 0, 0, 0);
        SetScaleXY(float(spriteScale));
        const int y = RandInt(1, virtualHeight);
        const int x = RandInt(1, virtualWidth);
        platform::DrawImage(iconsCrisp, float(x), float(y), 0);
    }
}

// The largest sprite count per frame that held the smoothed rate at aim - 6.
int MeasureSprites(int aim, int spriteScale) {
    int result = 0;
    for (int n = kStepSprites; n <= kMostSprites; n += kStepSprites) {
        for (int frame = 0; frame < kFramesPerStep; ++frame) {
            BeginTestFrame();
            DrawLogos(1);
            DrawTestSprites(n + 1, spriteScale);
            FinishFrame(0);
        }
        // The first step only warms up.
        if (n == kStepSprites) continue;
        if (smoothedFps >= aim - 6) result = n;
        if (smoothedFps <= aim - 6) break;
    }
    return result;
}

void LogResults(int aim) {
    Log("");
    Log("Engine Test Results");
    Log("");
    Log("\tMaximum Sprites Allowed for " + std::to_string(aim) + " Frames Per Second");
    Log("\tMain sprites : " + std::to_string(spriteBudget[1]));
    Log("\tGlowy Sprites : " + std::to_string(spriteBudget[2]));
    Log("\tParticles : " + std::to_string(spriteBudget[3]));
    Log("");
}

}  // namespace

void EngineTest(int aim, int spriteScale) {
    platform::Present(true);
    platform::SleepMs(250);
    overlayOn = 0;
    if (Settings[setting::ESS] == 1) aim = kSlowAim;
    spriteBudget[1] = 500;
    spriteBudget[2] = 500;
    spriteBudget[3] = 250;
    Log("Starting Engine Test");
    Log("Aiming for " + std::to_string(aim) + "," + std::to_string(spriteScale));
    RunIntro();
    const int result = MeasureSprites(aim, spriteScale);
    Log("Test Complete");
    spriteBudget[1] = int(double(result) * double(kBudgetShare));
    spriteBudget[2] = 500;
    spriteBudget[3] = 500;
    LogResults(aim);
    // A machine that cannot hold 1000 sprites is switched to the slow-system mode at 30 frames per second.
    if (spriteBudget[1] < 1000) {
        spriteBudget[1] = 1000;
        aim = kSlowAim;
        Settings[setting::ESS] = 1;
    }
    spriteBudget[2] = std::max(spriteBudget[2], 500);
    spriteBudget[3] = std::max(spriteBudget[3], 250);
    if (aim == kSlowAim) Log("Settings Overwritten, Set to Default Lower Limits at 30fps.");
    Log("");
    overlayOn = 0;
}
