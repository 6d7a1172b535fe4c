#include "display/settings_panel.h"

#include <string>

#include "audio/effects.h"
#include "display/assets.h"
#include "display/binding_box.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame_state.h"
#include "display/option_button.h"
#include "display/volume_slider.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "shell/setup_file.h"

int panelSlide = -300;
int clickLeft = 0, clickRight = 0;

namespace {

constexpr int kHidden = -300;
constexpr int kSlideStep = 32;  // ten frames from -300 to 20 and back
constexpr int kMainSlot = 1, kGlowSlot = 2;
constexpr int kMostPlayers = 4;

// Set while "Apply" sets the display up again: the engine test runs frames
// of its own, each stepping the panel, and must not start a second setup.
bool applying = false;

void Slide() {
    if (settingsOpen == 1 && panelSlide < 0) panelSlide += kSlideStep;
    if (settingsOpen == 0 && panelSlide > kHidden) panelSlide -= kSlideStep;
}

void DrawBackdrop() {
    const float width = float(virtualWidth);
    platform::SetFont(namedFonts[2]);
    ResetDrawState();
    SetBlendKind(kBlendKindShade);
    SetColourAlpha(40, 40, 40, 0.8f);
    platform::DrawRect(0, 0, width, float(panelSlide + 300));
    SetBlendKind(kBlendKindAlpha);
    SetColourAlpha(80, 80, 80, 0.4f);
    platform::DrawRect(0, 0, width, float(panelSlide + 298));
    SetColourAlpha(180, 255, 180, 1);
    platform::DrawRect(0, float(panelSlide + 298), width, 2);
}

void DrawText(int x, int y, const std::string& text) { platform::DrawText(float(x), float(y + panelSlide), text); }

void ShowMode() {
    Settings[setting::Width] = modeWidths[Settings[setting::modeIndex]];
    Settings[setting::Height] = modeHeights[Settings[setting::modeIndex]];
}

// Right or Up, or a left click, walks to the next listed size and Left or
// Down, or a right click, to the previous one, wrapping at both ends. The
// keys' hits are taken every frame, so a key pressed while the pointer was
// elsewhere does not change the size once the pointer arrives.
void ResolutionRow() {
    const bool over = OptionButton(setting::widescreen, 20, 70 + panelSlide, 11, {"Resolution"}) == 1 ||
                      PointerOver(20, 70 + panelSlide, 200, 70);
    // Each key's hit is taken on its own line, so none is skipped by a short circuit.
    const bool rightHit = platform::KeyHit(key::Right);
    const bool upHit = platform::KeyHit(key::Up);
    const bool leftHit = platform::KeyHit(key::Left);
    const bool downHit = platform::KeyHit(key::Down);
    const bool nextKey = rightHit || upHit;
    const bool previousKey = leftHit || downHit;
    // Without a listed size (a 5:4 screen lists none) there is nothing to walk.
    if (!over || modeCount < 1) return;
    int& index = Settings[setting::modeIndex];
    const bool next = nextKey || clickLeft > 0;
    const bool previous = previousKey || clickRight > 0;
    if (next) index = index + 1 > modeCount || index + 1 < 1 ? 1 : index + 1;
    if (previous) index = index - 1 < 1 || index - 1 > modeCount ? modeCount : index - 1;
    if (next || previous) ShowMode();
}

void QualityNote() {
    const int height = Settings[setting::Height];
    if (height < 900) {
        SetColourAlpha(255, 180, 80);
        DrawText(80, 128, "Small (Bit blurry)");
    } else if (height <= 960) {
        SetColourAlpha(255, 255, 80);
        DrawText(80, 128, "Native (Crisp, Clear)");
    } else {
        SetColourAlpha(180, 255, 80);
        DrawText(80, 128, "Bigger! (High-Definition!)");
    }
    SetColourAlpha(80, 255, 80);
}

// Writes the settings and opens the display again; the running screen goes
// on with every image and font reloaded. Meanwhile the engine test's frames
// have slid the panel out.
void Apply() {
    applying = true;
    clickLeft = 0;
    settingsOpen = 0;
    WriteSetupFile();
    SetupDisplay();
    applying = false;
}

// Returns true when "Apply" was clicked and the display set up again.
bool ApplyButton() {
    SetScaleXY(1);
    SetColourAlpha(0, 120, 0, 0.5f);
    const int width = platform::TextWidth("Apply") + 4, height = platform::TextHeight("Apply") + 4;
    bool applied = false;
    if (PointerOver(18, 258 + panelSlide, width, height)) {
        platform::DrawRect(18, float(258 + panelSlide), float(width), float(height));
        if (clickLeft > 0 && !applying) {
            Apply();
            applied = true;
        }
    }
    if (applied) return true;
    SetColourAlpha(80, 255, 80, 1);
    DrawText(20, 260, "Apply");
    return false;
}

void GraphicsColumn() {
    SetColourAlpha(80, 255, 80, 1);
    DrawText(20, 4, "Graphics");
    OptionButton(setting::Fullscreen, 20, 30 + panelSlide, 13, {"Windowed", "Fullscreen"});
    ResolutionRow();
    SetScaleXY(1);
    DrawText(20, 108, std::to_string(Settings[setting::Width]) + "x" + std::to_string(Settings[setting::Height]));
    QualityNote();
    OptionButton(setting::ESS, 20, 146 + panelSlide, 18, {"Draw all Frames|Decent System", "Frameskip|Slow System"});
    OptionButton(setting::GFXEngine, 20, 184 + panelSlide, 18,
                 {"OpenGL|Optimum", "DirectX 9|Alternative", "DirectX 7|Backup"});
}

struct BoxPlace {
    int actionNumber, dx, dy;
    float red, green, blue;
};

// A game pad: the direction cross on the left, the diamond of buttons on the right.
constexpr BoxPlace kBoxPlaces[] = {
    {action::Up, 50, 0, 80, 255, 80},        {action::Left, 0, 50, 80, 255, 80},
    {action::Right, 100, 50, 80, 255, 80},   {action::Down, 50, 50, 80, 255, 80},
    {action::Button4, 190, 0, 255, 255, 80}, {action::Button3, 155, 30, 80, 80, 255},
    {action::Button2, 225, 30, 255, 80, 80}, {action::Button1, 190, 60, 80, 255, 80},
};

void ControlBlocks() {
    if (mouseGame != 0) return;
    const bool capturing = panelSlide >= 0;  // only once the panel is fully in
    const int players = redefinablePlayers < kMostPlayers ? redefinablePlayers : kMostPlayers;
    for (int p = 1; p <= players; ++p) {
        const int bx = p <= 2 ? 250 : 650;
        const int by = p % 2 == 1 ? 10 : 160;
        for (const BoxPlace& box : kBoxPlaces) {
            SetColourAlpha(box.red, box.green, box.blue);
            DrawBindingBox((p - 1) * 20 + box.actionNumber, bx + box.dx, by + box.dy + panelSlide, capturing);
        }
    }
}

int SnapVolume(int value) {
    if (value < 6) return 0;
    if (value > 94) return 100;
    return value;
}

void Volumes(int x) {
    const int before[] = {Settings[setting::Master], Settings[setting::Sound], Settings[setting::Music]};
    Settings[setting::Master] = SnapVolume(VolumeSlider(Settings[setting::Master], x, 70 + panelSlide, "Master Volume"));
    Settings[setting::Sound] = SnapVolume(VolumeSlider(Settings[setting::Sound], x, 120 + panelSlide, "Sounds"));
    Settings[setting::Music] = SnapVolume(VolumeSlider(Settings[setting::Music], x, 170 + panelSlide, "Music"));
    if (before[0] != Settings[setting::Master] || before[1] != Settings[setting::Sound] ||
        before[2] != Settings[setting::Music]) {
        ApplyVolumeSettings();
    }
}

void JoystickLines(int x) {
    int y = 230;
    for (int j = 1; j <= joystickCount; ++j) {
        JoystickInfo& info = joystickInfo[j];
        // Yellow while its button 0 is held, so the player sees which one it is.
        const bool held = platform::JoystickButtonDown(j - 1, 0);
        SetColourAlpha(held ? 255 : 80, 255, 80, info.enabled == 0 ? 0.2f : 1);
        if (clickLeft > 0 && PointerOver(x, y + panelSlide, platform::TextWidth(info.name), 14)) {
            clickLeft = 0;
            info.enabled = 1 - info.enabled;
        }
        DrawText(x, y, info.name);
        y += 15;
    }
}

void AudioColumn() {
    const int x = virtualWidth - 280;
    OptionButton(setting::AudioDriver, x, 20 + panelSlide, 24, {"AUDIO"});
    SetScaleXY(1);
    SetColourAlpha(255, 180, 180, 1);
    DrawText(x, 50, "Changes require a Restart");
    Volumes(x);
    JoystickLines(x);
}

}  // namespace

void SettingsPanelStep() {
    clickLeft = platform::MouseHits(1);
    clickRight = platform::MouseHits(2);
    Slide();
    if (panelSlide <= kHidden) return;

    DrawBackdrop();
    spriteCount[kMainSlot] = 0;
    spriteCount[kGlowSlot] = 0;
    GraphicsColumn();
    if (ApplyButton()) return;
    ControlBlocks();
    AudioColumn();
}

void ResetSettingsPanel() {
    panelSlide = kHidden;
    clickLeft = clickRight = 0;
    applying = false;
}
