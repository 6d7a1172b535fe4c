/*
 * Loads the fonts, icons, logos, badge art and chime that every screen shares into the globals
 * declared here. LoadCommonAssets reads them from the Common folder and sizes the fonts by the
 * display width. It greets the player only while displayReady is 0, then moves to the game folder
 * for the badge strip.
 */
#include "display/assets.h"

#include <string>

#include "audio/effects.h"
#include "display/display_state.h"
#include "display/draw_helpers.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "shell/identity.h"
#include "shell/log.h"
#include "shell/settings.h"

std::array<platform::Handle, 20> namedFonts{};
// Only indexes 0-8, 10-18 and 20-28 are filled, one block of ten per family.
std::array<platform::Handle, 100> fontFamilies{};
platform::Handle iconsSmooth = 0, iconsCrisp = 0;
platform::Handle logoImage = 0, communityLogoImage = 0;
platform::Handle badgeSound = 0, badgeImage = 0;
float fontFactor = 1, smallFontFactor = 1;

void ResetAssets() {
    namedFonts = {};
    fontFamilies = {};
    iconsSmooth = iconsCrisp = 0;
    logoImage = communityLogoImage = 0;
    badgeSound = badgeImage = 0;
    fontFactor = smallFontFactor = 1;
}

namespace {

constexpr int kSmoothedStyle = 4;
constexpr int kMasked = platform::kImageMasked;
constexpr int kMaskedFiltered = platform::kImageMasked | platform::kImageFiltered;
constexpr int kStartupSoundSlot = 256;

enum Face { MainFace, HeadlineFace, DisplayFace };

struct NamedFontSlot {
    int slot;
    Face face;
    int baseSize;
    // Which factor scales baseSize: Small takes smallFontFactor, and Fixed keeps the size as
    // written.
    enum { Normal, Small, Fixed } factor;
};

// The fonts every screen picks by slot number.
constexpr NamedFontSlot kNamedFontSlots[] = {
    {1, MainFace, 24, NamedFontSlot::Normal},     {2, MainFace, 16, NamedFontSlot::Small},
    {3, MainFace, 16, NamedFontSlot::Small},      {4, MainFace, 20, NamedFontSlot::Normal},
    {5, HeadlineFace, 96, NamedFontSlot::Normal}, {6, HeadlineFace, 72, NamedFontSlot::Normal},
    {7, HeadlineFace, 32, NamedFontSlot::Normal}, {8, MainFace, 32, NamedFontSlot::Normal},
    {9, MainFace, 14, NamedFontSlot::Normal},     {10, DisplayFace, 112, NamedFontSlot::Fixed},
    {11, DisplayFace, 96, NamedFontSlot::Fixed},  {12, DisplayFace, 32, NamedFontSlot::Fixed},
    {13, DisplayFace, 20, NamedFontSlot::Fixed},
};

// Size indexes 0 to 8 of every font family.
constexpr int kFamilySizes[9] = {8, 12, 18, 24, 32, 40, 52, 64, 96};

// Small displays get bigger text so it stays legible once scaled down.
void ChooseFontFactors() {
    // At width 640, for example, 24-unit text becomes 28.8 and 16-unit small text becomes 22.4
    // before LoadFace truncates them.
    if (displayWidth >= 900) {
        fontFactor = 1.0f;
        smallFontFactor = 1.0f;
    } else if (displayWidth >= 600) {
        fontFactor = 1.2f;
        smallFontFactor = 1.4f;
    } else {
        fontFactor = 1.5f;
        smallFontFactor = 2.0f;
    }
}

std::string FaceFile(Face face) {
    switch (face) {
        // The width alone picks the main face, so an 800-wide display gets the first file while
        // its text already takes the 1.2 factor.
        case MainFace: return displayWidth <= 800 ? "SVBasicManual.ttf" : "November.ttf";
        case HeadlineFace: return "Blue Highway.ttf";
        case DisplayFace: return "Acknowledge TT BRK.ttf";
    }
    return "";
}

platform::Handle LoadFace(Face face, float size) {
    // The size is truncated, so 16 * 1.4 loads as 22.
    return platform::LoadFont(FaceFile(face), static_cast<int>(size), kSmoothedStyle);
}

void LoadFonts() {
    ChooseFontFactors();
    for (const NamedFontSlot& entry : kNamedFontSlots) {
        float factor = entry.factor == NamedFontSlot::Normal  ? fontFactor
                       : entry.factor == NamedFontSlot::Small ? smallFontFactor
                                                              : 1.0f;
        // Fixed entries ignore both factors, so display-face slots 10 to 13 keep one size on every
        // display.
        namedFonts[entry.slot] = LoadFace(entry.face, entry.baseSize * factor);
    }
    const Face families[3] = {MainFace, HeadlineFace, DisplayFace};
    for (int family = 1; family <= 3; ++family) {
        for (int sizeIndex = 0; sizeIndex <= 8; ++sizeIndex) {
            // Family 2 at size index 3, for example, lands in index 13 at 24 times fontFactor;
            // every family scales, the display face included.
            fontFamilies[(family - 1) * 10 + sizeIndex] =
                LoadFace(families[family - 1], kFamilySizes[sizeIndex] * fontFactor);
        }
    }
}

// The first setup of the run shows the background and plays the start-up chime.
void GreetPlayer() {
    ClearFrame(1);
    DrawBackground();
    platform::Handle channel = platform::AudioCue(badgeSound);
    ChannelTable[kStartupSoundSlot] = channel;
    if (channel != 0) {
        // Both settings are divided by 100, so Sound 80 with Master 50 plays the chime at 0.4.
        platform::AudioSetVolume(channel, Settings[setting::Sound] * Settings[setting::Master] / 100.0f / 100.0f);
        platform::AudioResume(channel);
    }
    platform::Present(true);
    // From here on SetupDisplay closes the old display before opening another, and later loadings
    // skip this greeting.
    displayReady = 1;
}

}  // namespace

void LoadCommonAssets() {
    platform::SetAutoMidHandle(true);
    for (const char* line : {"", "Loading : Common Objects", "", "Switching to Default Folder", ""}) Log(line);
    // Up one level, then into Common, where everything down to the chime is read from.
    platform::ChangeDir("../");
    platform::ChangeDir("Common/");

    Log("\tDefault Fonts");
    LoadFonts();
    Log("\tDefault Icons");
    iconsSmooth = platform::LoadImageStrip("icons.png", 16, 16, 0, 64, kMaskedFiltered);
    // The same strip twice: DrawImageGlow draws the crisp frame and uses the filtered one for the
    // glow.
    iconsCrisp = platform::LoadImageStrip("icons.png", 16, 16, 0, 64, kMasked);
    Log("\tLogos");
    logoImage = platform::LoadImage(Identity().seriesLogo, kMaskedFiltered);
    communityLogoImage = platform::LoadImage("Tinkerden.png", kMaskedFiltered);
    Log("\tBadgeGet");
    // Sounds outlive the display, so the one of the last loading goes first;
    // every "Apply" would otherwise keep another copy for the rest of the run.
    platform::AudioFreeSound(badgeSound);
    badgeSound = platform::AudioLoadWav("badgeget.wav", 0);

    // This needs the chime just loaded, and it runs only on the first setup of the run.
    if (displayReady == 0) GreetPlayer();

    Log("");
    Log("Switching to Game Folder");
    platform::ChangeDir("../");
    platform::ChangeDir(GameFolder());
    // This is read after the folder change, so the badge strip of 16 frames of 64x64 comes from
    // the game's folder.
    badgeImage = platform::LoadImageStrip("badges.png", 64, 64, 0, 16, kMaskedFiltered);
}
