/*
 * Tests the settings panel that slides down from the top of a 1280-unit-wide screen.
 * SettingsPanelStep moves panelSlide toward its open or hidden place and draws the backdrop,
 * option buttons, volume sliders, resolution row, control boxes and joystick lines. It also
 * applies pointer, click and key input to Settings, ControlTable and joystickInfo.
 * SettingsPanelTest runs single steps on a frame fixture with the icon strips loaded, and also
 * calls OptionButton and VolumeSlider on their own. ApplyTest starts the whole program with a
 * plugged game whose asset step runs the engine test, so "Apply" can be seen writing Setup.ini,
 * logging and reopening the display.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/effects.h"
#include "display/draw_helpers.h"
#include "display/engine_test.h"
#include "display/option_button.h"
#include "display/settings_panel.h"
#include "display/volume_slider.h"
#include "frame_fixture.h"
#include "input/controls.h"
#include "platform/audio.h"
#include "platform/key_codes.h"
#include "platform/testing/draw_recorder.h"
#include "program/startup.h"
#include "shell/log.h"
#include "shell/plugged_game.h"
#include "shell/settings.h"

namespace {

namespace harness = platform::harness;
using platform::DrawKind;
using platform::DrawRecord;

constexpr int kIn = 20;          // the slide of a panel fully in
constexpr int kAudioX = 1000;    // the audio column at 1280 units wide

// Read in binary so the "\r\n" line ends stay for the searches below.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsPanelTest : public FrameScreenTest {
protected:
    // The icon strip is loaded twice, crisp and filtered, as 16x16 frames; the checks on icon
    // frames and scales depend on these strips.
    void SetUp() override {
        FrameScreenTest::SetUp();
        const std::string common = std::string(HERON_DATA_DIR) + "/Common/";
        iconsCrisp = platform::LoadImageStrip(common + "icons.png", 16, 16, 0, 64, platform::kImageMasked);
        iconsSmooth = platform::LoadImageStrip(common + "icons.png", 16, 16, 0, 64,
                                               platform::kImageMasked | platform::kImageFiltered);
        ASSERT_NE(iconsCrisp, 0);
        spriteBudget.fill(50000);
    }
    void TearDown() override {
        iconsCrisp = iconsSmooth = 0;
        FrameScreenTest::TearDown();
    }

    // Skips the slide, so the very next step has the panel fully in and takes input.
    void OpenFully() {
        settingsOpen = 1;
        panelSlide = kIn;
    }
    void PointAt(int x, int y) { pointerX = x, pointerY = y; }
    // Press and release both land before the next step, which still sees the click.
    void Click(int button) {
        harness::SetMouseButton(button, true);
        harness::SetMouseButton(button, false);
    }
    void Tap(int vk) {
        harness::SetKey(vk, true);
        harness::SetKey(vk, false);
    }

    // The draws of one panel step.
    std::vector<DrawRecord> Step() {
        platform::ClearRecordedDraws();
        platform::StartDrawRecording();
        SettingsPanelStep();
        platform::StopDrawRecording();
        return platform::RecordedDraws();
    }

    // Returns the first text draw with exactly this text, or null if there is none.
    static const DrawRecord* TextDraw(const std::vector<DrawRecord>& draws, const std::string& text) {
        for (const DrawRecord& d : draws)
            if (d.kind == DrawKind::Text && d.text == text) return &d;
        return nullptr;
    }
};

// The slide moves 32 units a step. Ten steps take it from -300 to -300 + 320 = 20, and an eleventh
// leaves it there. Closing runs the same steps back, and the step that reaches -300 already draws
// nothing.
TEST_F(SettingsPanelTest, SlidesInAndOutInTenFramesAndDrawsNothingWhenHidden) {
    EXPECT_EQ(panelSlide, -300);
    EXPECT_TRUE(Step().empty());
    settingsOpen = 1;
    for (int frame = 1; frame <= 10; ++frame) {
        Step();
        EXPECT_EQ(panelSlide, -300 + 32 * frame);
    }
    Step();
    EXPECT_EQ(panelSlide, kIn);
    settingsOpen = 0;
    for (int frame = 1; frame <= 10; ++frame) {
        // Drawn while it slides out, until it is back at -300.
        EXPECT_EQ(Step().empty(), frame == 10) << frame;
        EXPECT_EQ(panelSlide, kIn - 32 * frame);
    }
    EXPECT_TRUE(Step().empty());
}

TEST_F(SettingsPanelTest, BackdropHangsFromTheTopEdgeAndTheSpriteCountsStartAgain) {
    settingsOpen = 1;
    // -44 + 32 = -12, so the panel's bottom edge is at -12 + 300 = 288. That gives the 288-unit
    // shade, a 286-unit fill and a 2-unit line at 286.
    panelSlide = -44;  // this step slides it to -12
    spriteCount[1] = spriteCount[2] = spriteCount[3] = 999;
    const std::vector<DrawRecord> draws = Step();
    std::vector<DrawRecord> rects;
    for (const DrawRecord& d : draws)
        if (d.kind == DrawKind::Rect) rects.push_back(d);
    ASSERT_GE(rects.size(), 3u);
    const struct {
        float y, height;
        int grey, blend;
        float alpha;
    } expected[] = {{0, 288, 40, platform::kBlendShade, 0.8f},
                    {0, 286, 80, platform::kBlendAlpha, 0.4f},
                    {286, 2, 180, platform::kBlendAlpha, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rects[i].x, 0);
        EXPECT_EQ(rects[i].y, expected[i].y);
        EXPECT_EQ(rects[i].width, 1280);
        EXPECT_EQ(rects[i].height, expected[i].height);
        EXPECT_EQ(rects[i].red, expected[i].grey);
        EXPECT_EQ(rects[i].blend, expected[i].blend);
        EXPECT_FLOAT_EQ(rects[i].alpha, expected[i].alpha);
    }
    EXPECT_EQ(rects[2].green, 255);
    // Counts 1 and 2 are restarted and hold only the panel's icons; count 3 is left alone.
    EXPECT_LT(spriteCount[1], 999);  // only the panel's own icons counted
    EXPECT_LT(spriteCount[2], 999);
    EXPECT_EQ(spriteCount[3], 999);
}

// Labels of the form "a|b" are split into two lines. A value whose label is empty shows the first
// label; 5 among three engine labels still gives icon 18 + 5 = 23. Values such as 7 or -3 show the
// first label and the base icon. With driver names listed, the first line reads "Audio Driver" and
// the second the name at the value. A click moves to the next value and wraps to 0.
TEST_F(SettingsPanelTest, OptionButtonShowsTheValuesLabelAndAClickMovesToTheNext) {
    const std::array<std::string, 6> screen = {"Windowed", "Fullscreen"};
    const std::array<std::string, 6> engines = {"OpenGL|Optimum", "DirectX 9|Alternative", "DirectX 7|Backup"};
    const std::array<std::string, 6> frames = {"Draw all Frames|Decent System", "Frameskip|Slow System"};
    const std::array<std::string, 6> drivers = {"AUDIO"};
    const struct {
        int element, base;
        std::array<std::string, 6> labels;
        std::vector<std::string> driverNames;
        int value;
        const char* firstLine;
        const char* secondLine;  // "" on one line
        int icon, afterClick;
    } cases[] = {
        {setting::Fullscreen, 13, screen, {}, 0, "Windowed", "", 13, 1},
        {setting::Fullscreen, 13, screen, {}, 1, "Fullscreen", "", 14, 0},
        {setting::GFXEngine, 18, engines, {}, 1, "DirectX 9", "Alternative", 19, 2},
        {setting::GFXEngine, 18, engines, {}, 2, "DirectX 7", "Backup", 20, 0},
        {setting::GFXEngine, 18, engines, {}, 5, "OpenGL", "Optimum", 23, 0},
        {setting::GFXEngine, 18, engines, {}, -3, "OpenGL", "Optimum", 18, 0},
        {setting::ESS, 18, frames, {}, 7, "Draw all Frames", "Decent System", 18, 0},
        {setting::widescreen, 11, {"Resolution"}, {}, 1, "Resolution", "", 12, 0},
        {setting::AudioDriver, 24, drivers, {"alsa", "pulse"}, 0, "Audio Driver", "alsa", 24, 1},
        {setting::AudioDriver, 24, drivers, {"alsa", "pulse"}, 1, "Audio Driver", "pulse", 25, 0},
        {setting::AudioDriver, 24, drivers, {"a", "b", "c", "d", "e", "f", "g", "h"}, 5, "Audio Driver", "f", 29, 0},
        {setting::AudioDriver, 24, drivers, {"a", "b", "c", "d", "e", "f", "g", "h"}, 7, "Audio Driver", "a", 24, 0},
        {setting::AudioDriver, 24, drivers, {}, 0, "AUDIO", "", 24, 0},
    };
    constexpr int x = 20, y = 100;
    for (const auto& c : cases) {
        const std::string what = std::string(c.firstLine) + " " + c.secondLine + " " + std::to_string(c.value);
        driverList = c.driverNames;
        Settings[c.element] = c.value;
        clickLeft = 1;
        // Away from the button a pending click is ignored and the button returns 0.
        PointAt(5, 5);  // away: a click changes nothing
        platform::ClearRecordedDraws();
        platform::StartDrawRecording();
        EXPECT_EQ(OptionButton(c.element, x, y, c.base, c.labels), 0) << what;
        platform::StopDrawRecording();
        std::vector<DrawRecord> draws = platform::RecordedDraws();
        EXPECT_EQ(Settings[c.element], c.value) << what;
        // One-line labels draw the text and the icon; two-line labels add a second text.
        const bool twoLines = *c.secondLine != '\0';
        ASSERT_EQ(draws.size(), twoLines ? 3u : 2u) << what;
        EXPECT_EQ(draws[0].text, c.firstLine) << what;
        EXPECT_EQ(draws[0].x, x + 38) << what;
        // A single line is centred on y + 16, the first of two lines on y + 8, both 38 units right
        // of x.
        EXPECT_EQ(draws[0].y, (twoLines ? y + 8 : y + 16) - platform::TextHeight(c.firstLine) / 2) << what;
        if (twoLines) {
            EXPECT_EQ(draws[1].text, c.secondLine) << what;
        }
        EXPECT_EQ(draws.back().kind, DrawKind::Image) << what;
        EXPECT_EQ(draws.back().frame, c.icon) << what;
        EXPECT_FLOAT_EQ(draws.back().scaleX, 2) << what;

        // Over the label a click returns 1, advances the value, and a glow in light blend is drawn
        // last.
        PointAt(x + 38 + 2, y + 30);  // over the label's first line
        platform::ClearRecordedDraws();
        platform::StartDrawRecording();
        EXPECT_EQ(OptionButton(c.element, x, y, c.base, c.labels), 1) << what;
        platform::StopDrawRecording();
        EXPECT_EQ(Settings[c.element], c.afterClick) << what;
        EXPECT_EQ(platform::RecordedDraws().back().blend, platform::kBlendLight) << what;  // the glow
    }
}

// Inside the track the value is the pointer's offset plus 2: kAudioX + 40 gives 42. Outside the
// track, at -2 or +98, the slider returns the value it was given, 50.
TEST_F(SettingsPanelTest, SliderDraggedToEitherEndSnapsToZeroAndAHundred) {
    // The slider alone: the pointer gives 1 to 99 inside the track.
    harness::SetMouseButton(1, true);
    const struct {
        int px, expected;
    } raw[] = {{kAudioX - 1, 1}, {kAudioX + 97, 99}, {kAudioX + 40, 42}, {kAudioX - 2, 50}, {kAudioX + 98, 50}};
    for (const auto& c : raw) {
        PointAt(c.px, 75);
        EXPECT_EQ(VolumeSlider(50, kAudioX, 70, "Music"), c.expected) << c.px;
    }
    harness::SetMouseButton(1, false);
    PointAt(kAudioX + 40, 75);
    EXPECT_EQ(VolumeSlider(50, kAudioX, 70, "Music"), 50);  // no drag without the button

    // In the panel the ends snap; the label shows the value the slider returned.
    OpenFully();
    harness::SetMouseButton(1, true);
    const struct {
        int px, master;
    } snapped[] = {{kAudioX - 1, 0}, {kAudioX + 3, 0}, {kAudioX + 4, 6}, {kAudioX + 92, 94}, {kAudioX + 93, 100},
                   {kAudioX + 97, 100}};
    for (const auto& c : snapped) {
        PointAt(c.px, 70 + kIn + 5);
        const std::vector<DrawRecord> draws = Step();
        EXPECT_EQ(Settings[setting::Master], c.master) << c.px;
        EXPECT_EQ(Settings[setting::Sound], 50);
    }
}

// Raising Sound from 50 to 100 doubles the volume of a channel already playing, from 0.125 to
// 0.25, with the effect's own 0.5 kept.
TEST_F(SettingsPanelTest, VolumeChangesReachEffectsThatArePlaying) {
    EffectTable[1] = platform::AudioLoadWav(std::string(HERON_DATA_DIR) + "/290/002.wav", 0);
    ASSERT_NE(EffectTable[1], 0);
    PlayEffect(1, 1, 0.5f, 0);
    const platform::Handle channel = ChannelTable[effectCursor];
    ASSERT_TRUE(platform::AudioIsPlaying(channel));
    EXPECT_FLOAT_EQ(platform::AudioGetChannelInfo(channel).volume, 0.25f * 0.5f);

    OpenFully();
    harness::SetMouseButton(1, true);
    PointAt(kAudioX + 97, 120 + kIn + 5);  // the sound slider's right end
    Step();
    EXPECT_EQ(Settings[setting::Sound], 100);
    EXPECT_FLOAT_EQ(platform::AudioGetChannelInfo(channel).volume, 0.5f * 0.5f);
}

// The label shows the stored value before it is clamped to 0 and 100. Knob frame 23 is still drawn
// within the track.
TEST_F(SettingsPanelTest, OutOfRangeVolumesShowTheKnobAtTheEndAndSnap) {
    OpenFully();
    Settings[setting::Master] = -20;
    Settings[setting::Music] = 250;
    const std::vector<DrawRecord> draws = Step();
    EXPECT_NE(TextDraw(draws, "Master Volume : -20"), nullptr);
    EXPECT_EQ(Settings[setting::Master], 0);
    EXPECT_EQ(Settings[setting::Music], 100);
    for (const DrawRecord& d : draws) {
        if (d.kind == DrawKind::Image && d.frame == 23) {
            EXPECT_GE(d.x, kAudioX - 9);
            EXPECT_LE(d.x, kAudioX + 100);
        }
    }
}

// The mode list is indexed from 1, and the index wraps both ways. Right or a left click steps
// forward, Left or a right click steps back. The raw codes 38 and 40 step forward and back as
// traced in moves. The chosen size is written to Width and Height and shown at y 108 + kIn.
TEST_F(SettingsPanelTest, ArrowsAndClicksOverTheResolutionRowWalkTheModeListAndWrap) {
    BuildModeListFrom({{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 720, 32, 60}});
    ASSERT_EQ(Settings[setting::modeIndex], 1);
    OpenFully();
    PointAt(150, 70 + kIn + 50);  // in the row's rectangle, right of the button
    struct Move {
        int input;  // a key, or -1 left click, -2 right click
        int index, width, height;
    };
    const Move moves[] = {{key::Right, 2, 1024, 768}, {key::Right, 3, 1280, 720}, {key::Right, 1, 800, 600},
                          {key::Left, 3, 1280, 720},  {-2, 2, 1024, 768},         {-1, 3, 1280, 720},
                          {38, 1, 800, 600},          {40, 3, 1280, 720}};
    for (const Move& m : moves) {
        if (m.input == -1) Click(1);
        else if (m.input == -2) Click(2);
        else Tap(m.input);
        const std::vector<DrawRecord> draws = Step();
        EXPECT_EQ(Settings[setting::modeIndex], m.index) << m.input;
        EXPECT_EQ(Settings[setting::Width], m.width);
        EXPECT_EQ(Settings[setting::Height], m.height);
        const std::string size = std::to_string(m.width) + "x" + std::to_string(m.height);
        const DrawRecord* text = TextDraw(draws, size);
        ASSERT_NE(text, nullptr) << size;
        EXPECT_EQ(text->y, 108 + kIn);
    }

    // A key pressed while the pointer is elsewhere is not kept for later.
    PointAt(600, 700);
    Tap(key::Right);
    Step();
    PointAt(150, 70 + kIn + 50);
    Step();
    EXPECT_EQ(Settings[setting::modeIndex], 3);
}

// Index 9 in a two-entry list goes to 1 on Right and 2 on Left, and -4 goes to 1. A single entry
// stays at 1. An empty list keeps index 0 and the width already set.
TEST_F(SettingsPanelTest, ResolutionRowCopesWithOddModeListsAndIndexes) {
    const struct {
        std::vector<platform::DisplayMode> modes;
        int index, key, expectedIndex, width;
    } cases[] = {
        {{{800, 600, 32, 60}, {1024, 768, 32, 60}}, 9, key::Right, 1, 800},
        {{{800, 600, 32, 60}, {1024, 768, 32, 60}}, 9, key::Left, 2, 1024},
        {{{800, 600, 32, 60}, {1024, 768, 32, 60}}, -4, key::Right, 1, 800},
        {{{800, 600, 32, 60}}, 1, key::Right, 1, 800},
        {{{800, 600, 32, 60}}, 1, key::Left, 1, 800},
        {{{1280, 1024, 32, 60}}, 0, key::Right, 0, 640},  // a 5:4 screen lists no size
        {{}, 0, key::Left, 0, 640},
    };
    OpenFully();
    PointAt(150, 70 + kIn + 50);
    for (const auto& c : cases) {
        BuildModeListFrom(c.modes);
        Settings[setting::modeIndex] = c.index;
        Settings[setting::Width] = 640;
        Tap(c.key);
        Step();
        EXPECT_EQ(Settings[setting::modeIndex], c.expectedIndex) << c.modes.size() << " " << c.index;
        EXPECT_EQ(Settings[setting::Width], c.width) << c.modes.size() << " " << c.index;
    }
}

// Heights below 900 read small in orange-red, 900 and 960 read native in white, and 1050 reads
// bigger in green.
TEST_F(SettingsPanelTest, QualityNoteFollowsTheHeight) {
    OpenFully();
    const struct {
        int height;
        const char* note;
        int red, green;
    } cases[] = {{768, "Small (Bit blurry)", 255, 180},       {899, "Small (Bit blurry)", 255, 180},
                 {900, "Native (Crisp, Clear)", 255, 255},    {960, "Native (Crisp, Clear)", 255, 255},
                 {1050, "Bigger! (High-Definition!)", 180, 255}};
    for (const auto& c : cases) {
        Settings[setting::Height] = c.height;
        const std::vector<DrawRecord> draws = Step();
        const DrawRecord* note = TextDraw(draws, c.note);
        ASSERT_NE(note, nullptr) << c.height;
        EXPECT_EQ(note->x, 80);
        EXPECT_EQ(note->y, 128 + kIn);
        EXPECT_EQ(note->red, c.red);
        EXPECT_EQ(note->green, c.green);
        EXPECT_EQ(note->blue, 80);
    }
}

// Four blocks of eight boxes with columns at x 250 and 650 and rows at y 10 and 160. Each box is
// 48 units, so an icon's centre is 24 in from its corner. Frame-3 icons that are not glows number
// 32.
TEST_F(SettingsPanelTest, FourPlayersBlocksOfEightBoxesLaidOutLikeAGamePad) {
    OpenFully();
    PointAt(5, 900);
    std::vector<DrawRecord> icons;
    for (const DrawRecord& d : Step())
        if (d.kind == DrawKind::Image && d.frame == 3 && d.blend != platform::kBlendLight) icons.push_back(d);
    ASSERT_EQ(icons.size(), 32u);  // player 1's keys and 24 unbound boxes
    // Player 1's Up first, player 4's Button 1 last; icons are drawn about their centres.
    EXPECT_FLOAT_EQ(icons.front().x, 250 + 50 + 24);
    EXPECT_FLOAT_EQ(icons.front().y, 10 + kIn + 24);
    EXPECT_FLOAT_EQ(icons.back().x, 650 + 190 + 24);
    EXPECT_FLOAT_EQ(icons.back().y, 160 + 60 + kIn + 24);
    EXPECT_EQ(icons[5].red, 80);  // player 1's Button 3 is blue
    EXPECT_EQ(icons[5].blue, 255);
}

// The box spans 160 + slide to 208 + slide. W is held through both steps, but it is bound only on
// the step that reaches kIn.
TEST_F(SettingsPanelTest, BoxesCaptureOnlyOnceThePanelIsIn) {
    // Inside player 2's Up box both at slide -12 (y 148 to 196) and at 20 (y 180 to 228).
    PointAt(250 + 50 + 20, 185);
    harness::SetKey(key::W, true);
    settingsOpen = 1;
    panelSlide = -44;
    Step();  // at -12: the boxes are still moving
    EXPECT_EQ(panelSlide, -12);
    EXPECT_EQ(ControlTable[20], 0);
    Step();
    EXPECT_EQ(panelSlide, kIn);
    EXPECT_EQ(ControlTable[20], key::W);
}

// A full frame routine sets the pointer and reads the key. Tab closes the panel and writes
// Setup.ini with index 0 bound to W's code, in CRLF lines.
TEST_F(SettingsPanelTest, BindingMadeInThePanelReachesSetupIniOnTab) {
    OpenFully();
    harness::SetPointer(250 + 50 + 20, 10 + kIn + 20);  // player 1's Up box
    FinishFrame(0);  // the frame routine takes the pointer's place
    harness::SetKey(key::W, true);
    FinishFrame(0);
    harness::SetKey(key::W, false);
    EXPECT_EQ(ControlTable[0], key::W);
    Tap(key::Tab);
    FinishFrame(0);
    EXPECT_EQ(settingsOpen, 0);
    const std::string ini = FileText(folder_.path() / "Setup.ini");
    EXPECT_NE(ini.find("Key=0,87\r\n"), std::string::npos) << ini;
}

// A click on the first joystick's line disables it, and its name is dimmed to alpha 0.2 and red 80
// from the following step on. The second line sits 15 units lower and turns red 255 while its
// button 0 is held. A second click enables it again.
TEST_F(SettingsPanelTest, JoystickLinesToggleOnAClickAndShowButtonZero) {
    harness::SetFakeJoysticks(2);
    InitControls();
    OpenFully();
    const std::string first = joystickInfo[1].name;
    platform::SetFont(namedFonts[2]);
    PointAt(kAudioX + 2, 230 + kIn + 5);
    Click(1);
    harness::SetJoystickButton(1, 0, true);
    Step();
    EXPECT_EQ(joystickInfo[1].enabled, 0);
    EXPECT_EQ(joystickInfo[2].enabled, 1);
    std::vector<DrawRecord> draws = Step();  // the name is dimmed from the next frame on
    const DrawRecord* one = TextDraw(draws, first);
    const DrawRecord* two = TextDraw(draws, joystickInfo[2].name);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(one->alpha, 0.2f);
    EXPECT_EQ(one->red, 80);
    EXPECT_EQ(two->y, 245 + kIn);
    EXPECT_EQ(two->red, 255);  // its button 0 is held
    EXPECT_FLOAT_EQ(two->alpha, 1);

    Click(1);
    Step();
    EXPECT_EQ(joystickInfo[1].enabled, 1);

    // Unplugged while the panel is open: the lines stay, nothing reads pressed.
    harness::SetFakeJoysticks(0);
    draws = Step();
    EXPECT_NE(TextDraw(draws, first), nullptr);
}

// "Apply" on a program that has started as it does for the player, on the
// processor-drawn back-end, which keeps the engine tests short.
class ApplyTest : public testing_support::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Setup.ini is written before start-up, and the slow frame cost makes the engine tests
        // stop early.
        std::ofstream(dataFolder() / "Setup.ini") << "GFX Engine = DX7\r\n";
        harness::SetFrameCost(100);  // a slow machine: the engine tests stop early
        // A game's asset step begins with the engine test, whose frames slide the panel.
        PluggedGame standIn;
        standIn.loadAssets = [] { EngineTest(60, 2); };
        PlugInGame(standIn);
        ASSERT_TRUE(StartUp(base().string()));
        ASSERT_EQ(platform::DisplayPixelWidth(), 800);
        // Apply needs at least one listed mode to choose from.
        ASSERT_GE(modeCount, 1);  // the offscreen display lists its desktop size
    }
    void TearDown() override {
        CloseLog();
        FrameworkTest::TearDown();
    }
    // A click at (x, y) in the panel's own units, the panel fully in.
    void ClickAt(int x, int y) {
        // The slow machine's engine test switched the slow-system mode on; at
        // 30 frames a second it would not stop before 20000 sprites.
        Settings[setting::ESS] = 0;
        settingsOpen = 1;
        panelSlide = 20;
        pointerX = x;
        pointerY = y + 20;
        harness::SetMouseButton(1, true);
        harness::SetMouseButton(1, false);
        SettingsPanelStep();
    }
    std::string Log() { return FileText(dataFolder() / "Debug.txt"); }  // every line is flushed
    std::string Ini() { return FileText(dataFolder() / "Setup.ini"); }
};

TEST_F(ApplyTest, ApplyWritesSetupIniAndOpensTheDisplayAgainAtTheChosenSizeAndMode) {
    // y 120 is the resolution row, and a left click moves from the current index to the first
    // listed size, modeWidths[1].
    ClickAt(150, 120);  // the resolution row: the first listed size
    const int width = modeWidths[1], height = modeHeights[1];
    ASSERT_NE(width, 800);
    EXPECT_EQ(Settings[setting::Width], width);
    ClickAt(22, 262);  // "Apply"

    // The engine test run by Apply slid the panel all the way out, and the display was reopened at
    // the chosen pixel size.
    EXPECT_EQ(settingsOpen, 0);
    EXPECT_EQ(panelSlide, -300);  // the engine test's frames slid it out
    EXPECT_EQ(platform::DisplayPixelWidth(), width);
    EXPECT_EQ(platform::DisplayPixelHeight(), height);
    EXPECT_NE(Ini().find("Width=" + std::to_string(width) + "\r\n"), std::string::npos) << Ini();
    EXPECT_NE(Log().find("\tChanged Graphics Mode ingame."), std::string::npos);
    // The screen goes on with its fonts and images loaded again.
    platform::SetFont(namedFonts[2]);
    EXPECT_GT(platform::TextWidth("Apply"), 0);
    EXPECT_EQ(platform::ImageWidth(iconsCrisp), 16);
    // A normal frame after Apply returns 0.
    EXPECT_EQ(FinishFrame(0), 0);

    // Full screen and back to a window, each through the button and "Apply".
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // (24, 40) is the full-screen button. rfind takes the latest "Resolution :" log line, which
    // ends ",32" in full screen and ",0" in a window.
    for (int fullscreen : {1, 0}) {
        ClickAt(24, 40);
        EXPECT_EQ(Settings[setting::Fullscreen], fullscreen);
        ClickAt(22, 262);
        EXPECT_NE(Ini().find(fullscreen ? "Fullscreen = True" : "Fullscreen = False"), std::string::npos);
        const std::string line = "\tResolution : " + size + (fullscreen ? ",32" : ",0");
        const std::string log = Log();
        EXPECT_EQ(log.substr(log.rfind("\tResolution : "), line.size()), line);
    }
}

}  // namespace
