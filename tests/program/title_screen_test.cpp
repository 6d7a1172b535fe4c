#include "program/title_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/effects.h"
#include "audio/music.h"
#include "display/assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/notifications.h"
#include "display/settings_panel.h"
#include "input/controls.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/testing/draw_recorder.h"
#include "platform/testing/harness.h"
#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "replays/replay_playback.h"
#include "scores/online.h"
#include "scores/replay_links.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "shell/clock.h"
#include "shell/plugged_game.h"
#include "shell/settings.h"
#include "support/temp_folder.h"

namespace {

using platform::harness::SetKey;

constexpr float kPanelOpen = -100, kPanelClosed = -1000;

// The title screen in an 800x600 window drawn at 1280x960 units, with the
// default controls, a closed settings panel and a stand-in for the game.
class TitleScreenTest : public testing::Test {
protected:
    void SetUp() override {
        platform::harness::Reset();
        platform::harness::UseManualClock(100000);
        ASSERT_TRUE(platform::InitPlatform());
        OpenWindow(800, 600);
        ResetSettings();
        ResetControls();
        ResetScores();
        ResetFrameState();
        ResetDrawHelpers();
        ResetTitleState();
        lastFrameMs = ClockMs();
        panelSlide = kPanelClosed;
        activeField = kNoActiveField;
        // The faces the screen's texts use, so the recorder sees them.
        for (int slot : {12, 13, 14})
            fontFamilies[slot] = platform::LoadFont(HERON_DATA_DIR "/Common/Blue Highway.ttf", 10 + slot, 4);
        namedFonts[7] = platform::LoadFont(HERON_DATA_DIR "/Common/Blue Highway.ttf", 32, 4);
        PluggedGame standIn;
        standIn.play = [this] {
            ++games;
            pauseStateInGame = pauseState;
            if (duringGame) duringGame();
        };
        PlugInGame(standIn);
        std::filesystem::create_directory("290");
        platform::ChangeDir("290/");
    }
    void TearDown() override {
        PlugInGame({});
        for (int slot : {12, 13, 14}) {
            platform::FreeFont(fontFamilies[slot]);
            fontFamilies[slot] = 0;
        }
        platform::FreeFont(namedFonts[7]);
        namedFonts[7] = 0;
        platform::StopDrawRecording();
        platform::CloseDisplay();
        platform::harness::Reset();
    }

    static void OpenWindow(int width, int height) {
        platform::CloseDisplay();
        ASSERT_TRUE(platform::OpenDisplay(width, height, 0, 60));
        platform::SetVirtualResolution(1280, 960);
        displayWidth = width;
        displayHeight = height;
        virtualWidth = 1280;
        virtualHeight = 960;
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) TitleFrame();
    }

    // One frame's draws.
    static std::vector<platform::DrawRecord> RecordFrame() {
        platform::StartDrawRecording();
        platform::ClearRecordedDraws();
        TitleFrame();
        platform::StopDrawRecording();
        return platform::RecordedDraws();
    }

    static const platform::DrawRecord* FindText(const std::vector<platform::DrawRecord>& draws,
                                                const std::string& text) {
        for (const platform::DrawRecord& r : draws)
            if (r.kind == platform::DrawKind::Text && r.text == text) return &r;
        return nullptr;
    }

    // The panel: the half-transparent black rectangle at the top.
    static const platform::DrawRecord* FindPanel(const std::vector<platform::DrawRecord>& draws) {
        for (const platform::DrawRecord& r : draws)
            if (r.kind == platform::DrawKind::Rect && r.y == 5 && r.red == 0 && r.alpha == 0.5f) return &r;
        return nullptr;
    }

    // Puts the pointer somewhere; the screen sees it from the next frame on.
    static void PointAt(float x, float y) {
        platform::harness::SetPointer(x, y);
        Frames(1);
    }

    int games = 0;
    int pauseStateInGame = -1;
    std::function<void()> duringGame;
    testing_support::TempFolder folder;
};

// ---- Starting games ----------------------------------------------------------

TEST_F(TitleScreenTest, ZHeldIntoTheGameMustBeReleasedBeforeTheNextStart) {
    SetKey(key::Z, true);
    Frames(1);
    EXPECT_EQ(games, 0);  // a start acts on the frame after the control is first seen
    Frames(1);
    EXPECT_EQ(games, 1);
    EXPECT_EQ(pauseStateInGame, 1);
    EXPECT_EQ(pauseState, kPauseNone);
    EXPECT_EQ(titleState.slideIn, 0);  // the slide-in starts again after a game

    Frames(10);  // Z still held from the game
    EXPECT_EQ(games, 1);
    SetKey(key::Z, false);
    Frames(1);
    SetKey(key::Z, true);
    Frames(2);
    EXPECT_EQ(games, 2);
}

// A browser tab may be closed without the closing screen: the score file
// holds each game as soon as the title is back.
TEST_F(TitleScreenTest, EachGameIsInTheScoreFileOnceTheTitleIsBack) {
    duringGame = [] { RecordGame(0); };
    for (size_t played = 1; played <= 2; ++played) {
        SetKey(key::Z, true);
        Frames(2);
        SetKey(key::Z, false);
        Frames(1);
        ASSERT_EQ(games, int(played));
        std::vector<std::string> lines;
        ASSERT_TRUE(platform::ReadTextLines("nuscores.dat", lines));
        EXPECT_EQ(lines.size(), played + 1);  // the login line, then the games
    }
}

// Every start stops the music still sounding in slot 1; over a long evening
// of games the mixer's channel list stays as it was.
TEST_F(TitleScreenTest, StartsOverSoundingMusicDoNotGrowTheChannelList) {
    const platform::Handle note = platform::AudioLoadWav(HERON_DATA_DIR "/Common/badgeget.wav", 0);
    ASSERT_NE(note, 0);
    const int recordsBefore = platform::AudioChannelRecords();
    for (int round = 1; round <= 100; ++round) {
        ChannelTable[1] = platform::AudioCue(note);  // a note of track 1, as the music leaves it
        platform::AudioResume(ChannelTable[1]);
        SetKey(key::Z, true);
        Frames(2);
        SetKey(key::Z, false);
        Frames(1);
        ASSERT_EQ(games, round);
        ASSERT_EQ(ChannelTable[1], 0);
    }
    EXPECT_LE(platform::AudioChannelRecords(), recordsBefore + 1);
    platform::AudioFreeSound(note);
}

// A start stops the song the game started on the title screen, every track
// of it, and leaves the effects that are sounding alone.
TEST_F(TitleScreenTest, AStartStopsTheWholeSongAndNoEffect) {
    const platform::Handle note = platform::AudioLoadWav(HERON_DATA_DIR "/Common/badgeget.wav", 0);
    ASSERT_NE(note, 0);
    sequencer.musicPlaying = 1;
    // Notes of the kits, the bass and the lead, as the sequencer leaves them; an effect in slot 20.
    for (int slot : {0, 1, 2, 3, 20}) {
        ChannelTable[size_t(slot)] = platform::AudioCue(note);
        platform::AudioResume(ChannelTable[size_t(slot)]);
    }
    const platform::Handle effect = ChannelTable[20];
    SetKey(key::Z, true);
    Frames(2);
    SetKey(key::Z, false);
    ASSERT_EQ(games, 1);
    EXPECT_EQ(sequencer.musicPlaying, 0);
    for (int slot = 0; slot < kMusicTracks; ++slot) EXPECT_EQ(ChannelTable[size_t(slot)], 0) << "music slot " << slot;
    EXPECT_EQ(ChannelTable[20], effect);
    EXPECT_TRUE(platform::AudioIsPlaying(effect));
    StopMusic();
    platform::AudioStop(effect);
    platform::AudioFreeChannel(effect);
    ChannelTable[20] = 0;
    platform::AudioFreeSound(note);
}

TEST_F(TitleScreenTest, NoStartWhileSettingsPanelIsOpen) {
    settingsOpen = 1;  // the panel slides in and stays
    panelSlide = kPanelOpen;
    SetKey(key::Enter, true);
    Frames(10);
    EXPECT_EQ(games, 0);
    settingsOpen = 0;  // sliding out: -251 is closed enough
    panelSlide = -251;
    Frames(1);
    EXPECT_EQ(games, 1);
}

TEST_F(TitleScreenTest, GameLeavesPointerInTheCorner) {
    duringGame = [] {
        // The window's last pixel: the pointer cannot leave the window.
        EXPECT_NEAR(platform::PointerX(), 1280, 2);
        EXPECT_NEAR(platform::PointerY(), 960, 2);
    };
    graphScroll = 7;
    markIndex = 3;
    SetKey(key::Enter, true);
    Frames(2);
    EXPECT_EQ(games, 1);
    EXPECT_EQ(graphScroll, 0);
    EXPECT_EQ(markIndex, 0);
}

struct StartCase {
    const char* name;
    int slot;  // control-table slot to bind first, or -1
    int key;
};

class TitleStartTest : public TitleScreenTest, public testing::WithParamInterface<StartCase> {};

// Buttons of any player, Enter, and Up or Down of players 3 and 4 start a game.
TEST_P(TitleStartTest, ControlStartsGameOnNextFrame) {
    if (GetParam().slot >= 0) ControlTable[GetParam().slot] = GetParam().key;
    SetKey(GetParam().key, true);
    Frames(2);
    EXPECT_EQ(games, 1);
    EXPECT_EQ(currentGameMode, 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, TitleStartTest,
                         testing::Values(StartCase{"Button1", -1, key::Z}, StartCase{"Button3", -1, key::C},
                                         StartCase{"Enter", -1, key::Enter}, StartCase{"PlayerThreeUp", 40, key::W},
                                         StartCase{"PlayerFourButton4", 73, 75}),
                         [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

struct PathCase {
    const char* name;
    int startPath;
    int key;
    int endPath;
};

class TitlePathTest : public TitleScreenTest, public testing::WithParamInterface<PathCase> {};

// Up and Down change the path once per press and never start a game.
TEST_P(TitlePathTest, KeyStepsPathAround) {
    currentGameMode = GetParam().startPath;
    SetKey(GetParam().key, true);
    Frames(6);
    EXPECT_EQ(currentGameMode, GetParam().endPath);
    EXPECT_EQ(games, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, TitlePathTest,
                         testing::Values(PathCase{"UpFromOneGivesThree", 0, key::Up, 2},
                                         PathCase{"UpFromTwoGivesOne", 1, key::Up, 0},
                                         PathCase{"DownFromThreeGivesOne", 2, key::Down, 0},
                                         PathCase{"DownFromOneGivesTwo", 0, key::Down, 1}),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(TitleScreenTest, PathClickSelectsPathOnce) {
    Frames(32);
    PointAt(400, 745);  // on "Path Two" once the slide-in is over
    platform::harness::SetMouseButton(1, true);
    Frames(1);
    EXPECT_EQ(currentGameMode, 1);
    PointAt(400, 795);  // dragged onto "Path Three": the latch holds
    EXPECT_EQ(currentGameMode, 1);
    platform::harness::SetMouseButton(1, false);
    Frames(1);
    platform::harness::SetMouseButton(1, true);
    Frames(1);
    EXPECT_EQ(currentGameMode, 2);
    EXPECT_EQ(games, 0);
}

// ---- Tabs --------------------------------------------------------------------

TEST_F(TitleScreenTest, TabKeysActOncePerPress) {
    SetKey(key::Digit3, true);
    Frames(1);
    EXPECT_EQ(titleState.tab, 2);
    SetKey(key::Digit1, true);  // 3 still held: the latch holds
    Frames(3);
    EXPECT_EQ(titleState.tab, 2);
    platform::harness::ReleaseAllKeys();
    Frames(1);
    SetKey(key::Digit1, true);
    Frames(1);
    EXPECT_EQ(titleState.tab, 0);
    platform::harness::ReleaseAllKeys();
    Frames(1);
    SetKey(key::Digit2, true);  // no Online tab while the service is off
    Frames(1);
    EXPECT_EQ(titleState.tab, 0);
    platform::harness::ReleaseAllKeys();
    Frames(1);
    SetKey(key::F3, true);
    Frames(1);
    EXPECT_EQ(titleState.tab, 2);
}

TEST_F(TitleScreenTest, TabClicksShareTheLatch) {
    Frames(32);
    // An 800-pixel display: the panel is 415 wide from x = 860.
    PointAt(1200, 30);
    platform::harness::SetMouseButton(1, true);
    Frames(1);
    EXPECT_EQ(titleState.tab, 2);
    PointAt(900, 30);  // still held over "1.Hiscore"
    EXPECT_EQ(titleState.tab, 2);
    platform::harness::SetMouseButton(1, false);
    Frames(1);
    platform::harness::SetMouseButton(1, true);
    Frames(1);
    EXPECT_EQ(titleState.tab, 0);
}

TEST_F(TitleScreenTest, AboutTabShowsLinesAndTurnsBackgroundBlue) {
    FillAboutLines();
    SetKey(key::Digit3, true);
    Frames(1);
    const std::vector<platform::DrawRecord> draws = RecordFrame();
    EXPECT_NE(FindText(draws, "About"), nullptr);
    const platform::DrawRecord* credits = FindText(draws, "Credits");
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->y, 95 + 20 * 10);
    EXPECT_EQ(backgroundTarget.red, 0);
    EXPECT_EQ(backgroundTarget.green, 0.2f);
}

// ---- Layout --------------------------------------------------------------------

struct PanelCase {
    int displayWidth, displayHeight;
    float panelWidth;
    int hintFontSlot;
};

class TitlePanelTest : public TitleScreenTest, public testing::WithParamInterface<PanelCase> {};

// Narrow displays get a wider panel and larger left-hand texts; the panel
// starts 775 units right of its place and slides in over 32 frames.
TEST_P(TitlePanelTest, PanelSlidesInAtWidthForDisplay) {
    OpenWindow(GetParam().displayWidth, GetParam().displayHeight);
    const std::vector<platform::DrawRecord> first = RecordFrame();
    Frames(30);
    const std::vector<platform::DrawRecord> last = RecordFrame();

    const float finalLeft = 1280 - (GetParam().panelWidth + 5);
    const platform::DrawRecord* panel = FindPanel(first);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width, GetParam().panelWidth);
    EXPECT_EQ(panel->x, finalLeft + 775);
    panel = FindPanel(last);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->x, finalLeft);

    const platform::DrawRecord* hint = FindText(last, "Hit [Tab] for settings");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->handle, fontFamilies[GetParam().hintFontSlot]);
}

INSTANTIATE_TEST_SUITE_P(Displays, TitlePanelTest,
                         testing::Values(PanelCase{800, 600, 415, 14}, PanelCase{1024, 768, 335, 13}));

struct BlinkCase {
    int widthSetting;
    uint32_t clock;
    bool yellow;
};

class TitleBlinkTest : public TitleScreenTest, public testing::WithParamInterface<BlinkCase> {};

// The settings hint blinks every 400 ms until another resolution is chosen.
TEST_P(TitleBlinkTest, HintColourFollowsClock) {
    Settings[setting::Width] = GetParam().widthSetting;
    platform::harness::UseManualClock(GetParam().clock);
    lastFrameMs = ClockMs();
    const std::vector<platform::DrawRecord> draws = RecordFrame();
    const platform::DrawRecord* hint = FindText(draws, "Hit [Tab] for settings");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->red, 255);
    EXPECT_EQ(hint->green, 255);
    EXPECT_EQ(hint->blue, GetParam().yellow ? 0 : 255);
}

INSTANTIATE_TEST_SUITE_P(Clock, TitleBlinkTest,
                         testing::Values(BlinkCase{800, 100, true}, BlinkCase{800, 399, true},
                                         BlinkCase{800, 400, false}, BlinkCase{800, 1250, false},
                                         BlinkCase{800, 1610, true}, BlinkCase{1024, 100, false}));

// Once settled: the three pieces of the picture against the pointer, the
// prompt naming the start key, the paths and the logo above the prompt.
TEST_F(TitleScreenTest, SettledFrameDrawsPictureCentreTextsAndLogo) {
    menuCrisp = platform::CreateImage(64, 64, 4, 0);
    menuSmooth = platform::CreateImage(64, 64, 4, 0);
    gameLogo = platform::CreateImage(200, 100, 1, 0);
    spriteBudget[1] = 1000;
    Frames(31);
    PointAt(1280 - 600, 960 - 330);  // px = 600, py = 330
    const std::vector<platform::DrawRecord> draws = RecordFrame();

    struct Piece {
        int frame;
        float scale, centreX, centreY;
    };
    // Top-left corners truncated toward zero, e.g. int(640 - 768 + 600 / 256) = -125,
    // then centred by half the scaled 64-pixel cell.
    const Piece pieces[] = {{0, 24, -125 + 768, -285 + 768}, {2, 12, 262 + 384, 102 + 384},
                            {1, 24, -109 + 768, -175 + 768}};
    std::vector<const platform::DrawRecord*> menuDraws;
    for (const platform::DrawRecord& r : draws)
        if (r.kind == platform::DrawKind::Image && (r.handle == menuCrisp || r.handle == menuSmooth))
            menuDraws.push_back(&r);
    ASSERT_EQ(menuDraws.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Piece& piece = pieces[i / 2];
        const platform::DrawRecord& r = *menuDraws[i];
        const bool crisp = i % 2 == 0;
        EXPECT_EQ(r.handle, crisp ? menuCrisp : menuSmooth) << i;
        EXPECT_FLOAT_EQ(r.alpha, crisp ? 1.0f : 0.4f) << i;
        EXPECT_EQ(r.frame, piece.frame) << i;
        EXPECT_FLOAT_EQ(r.scaleX, piece.scale) << i;
        EXPECT_FLOAT_EQ(r.x, piece.centreX) << i;
        EXPECT_FLOAT_EQ(r.y, piece.centreY) << i;
    }

    // An 800-pixel display: the panel is 415 wide, so the centre column is at 432.
    const platform::DrawRecord* prompt = FindText(draws, "Press Start (Z) To Begin");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->handle, namedFonts[7]);
    const char* const paths[] = {"Path One", "Path Two", "Path Three"};
    for (int k = 0; k < 3; ++k) {
        const platform::DrawRecord* path = FindText(draws, paths[k]);
        ASSERT_NE(path, nullptr) << k;
        EXPECT_FLOAT_EQ(path->alpha, k == 0 ? 1.0f : 0.5f) << k;
        EXPECT_FLOAT_EQ(path->x, 432 - 100) << k;
        EXPECT_FLOAT_EQ(path->y, 680 + 50 * k) << k;
    }
    const platform::DrawRecord* logo = nullptr;
    for (const platform::DrawRecord& r : draws)
        if (r.kind == platform::DrawKind::Image && r.handle == gameLogo) logo = &r;
    ASSERT_NE(logo, nullptr);
    EXPECT_FLOAT_EQ(logo->x, 432);
    EXPECT_FLOAT_EQ(logo->y, 480 - 50);  // its lower edge on the prompt's centre line

    for (platform::Handle* image : {&menuCrisp, &menuSmooth, &gameLogo}) {
        platform::FreeImage(*image);
        *image = 0;
    }
}

// ---- Leaving -------------------------------------------------------------------

TEST_F(TitleScreenTest, EscapeFromTheGameMustBeReleasedFirst) {
    duringGame = [] { SetKey(key::Escape, true); };  // e.g. quit from the pause menu
    SetKey(key::Enter, true);
    Frames(2);
    ASSERT_EQ(games, 1);
    SetKey(key::Enter, false);
    Frames(10);
    EXPECT_FALSE(titleState.quitRequested);
    SetKey(key::Escape, false);
    Frames(1);
    SetKey(key::Escape, true);
    Frames(1);
    EXPECT_TRUE(titleState.quitRequested);
}

TEST_F(TitleScreenTest, TitleScreenReturnsOnEscape) {
    platform::harness::SetFrameHook([](long long frame) {
        if (frame == 3) SetKey(key::Escape, true);
    });
    TitleScreen();
    EXPECT_EQ(platform::harness::PresentCount(), 3);
    EXPECT_TRUE(titleState.quitRequested);
}

TEST_F(TitleScreenTest, AClickOnARecordsMarkWatchesItsKeptGame) {
    std::vector<int32_t> watchedScores;
    PluggedGame standIn;
    standIn.play = [this] { ++games; };
    standIn.playRecording = [&](const Replay& replay, ReplayMode) {
        watchedScores.push_back(replay.score);
        return ReplayOutcome{};
    };
    PlugInGame(standIn);
    Replay best = StartRecording();
    best.score = 500;
    ASSERT_TRUE(SaveReplay(BestReplayFile(0), best));
    Scores record;
    record.Score = 500;
    record.Name = "Best";
    localScores.push_back(record);
    RefreshKeptReplays();
    Frames(40);  // the panel slid in

    // The panel's left edge at 800 wide is 1280 - 420; the first row's mark is left of it.
    const float markX = 1280 - 420 - 9, rowY = 950 - 579 + 8;
    PointAt(markX, rowY);
    platform::harness::SetMouseButton(1, true);
    Frames(2);
    platform::harness::SetMouseButton(1, false);
    Frames(2);
    EXPECT_EQ(watchedScores, (std::vector<int32_t>{500}));
    EXPECT_EQ(games, 0) << "watching is no game";

    platform::harness::SetMouseButton(1, true);
    PointAt(markX + 40, rowY);
    platform::harness::SetMouseButton(1, false);
    Frames(2);
    EXPECT_EQ(watchedScores.size(), 1u) << "a click on the row itself pins it and watches nothing";
}

}  // namespace

// ---- Watching the best game ----------------------------------------------------

TEST_F(TitleScreenTest, F5WatchesTheChosenPathsBestGameUnlessF5IsAControl) {
    int watched = 0, watchedPath = -1;
    PluggedGame standIn;
    standIn.play = [this] { ++games; };
    standIn.playRecording = [&](const Replay&, ReplayMode mode) {
        ++watched;
        watchedPath = currentGameMode;
        EXPECT_EQ(mode, ReplayMode::Watch);
        return ReplayOutcome{};
    };
    PlugInGame(standIn);
    currentGameMode = 1;
    Replay best = StartRecording();
    best.frames = {0, 1, 1};
    ASSERT_TRUE(SaveReplay(BestReplayFile(1), best));
    const auto pressF5 = [] {
        SetKey(key::F5, true);
        Frames(1);
        SetKey(key::F5, false);
        Frames(1);
    };

    pressF5();
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(watchedPath, 1);
    EXPECT_EQ(currentGameMode, 1) << "the chosen path stays chosen";
    EXPECT_EQ(games, 0) << "watching is no game";

    currentGameMode = 2;
    pressF5();
    EXPECT_EQ(watched, 1) << "path 3 has no kept game";
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.back().txt, "No replay of this path yet");

    // An F5 pressed during a game is spent there: back on the title it watches nothing.
    currentGameMode = 1;
    standIn.play = [&] {
        ++games;
        SetKey(key::F5, true);
        SetKey(key::F5, false);
    };
    PlugInGame(standIn);
    SetKey(key::Enter, true);
    Frames(2);
    SetKey(key::Enter, false);
    Frames(3);
    EXPECT_EQ(games, 1);
    EXPECT_EQ(watched, 1) << "the game's F5 acted on the title screen";

    ControlTable[7] = key::F5;  // a player 1 control
    pressF5();
    EXPECT_EQ(watched, 1) << "F5 bound to a control stays that control";
}
