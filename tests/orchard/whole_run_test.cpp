// Orchard Catch run whole, headless, by a scripted player: the title screen,
// one game played for its badges until the hearts run out, the name entry,
// Escape and the closing screen; and its song heard through the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "audio/music.h"
#include "display/frame.h"
#include "orchard_game.h"
#include "display/score_popups.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/testing/harness.h"
#include "program/closing_screen.h"
#include "program/startup.h"
#include "program/title_screen.h"
#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "replays/replay_playback.h"
#include "scores/scores.h"
#include "shell/identity.h"
#include "support/framework_fixture.h"
#include "support/gif_reader.h"
#include "support/temp_folder.h"

namespace {

namespace harness = platform::harness;
namespace fs = std::filesystem;

// The orchard's generated data folder copied into a temporary base folder,
// and the orchard plugged in as its main.cpp plugs it.
class OrchardRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace();
        fs::copy(ORCHARD_DATA_DIR, dataFolder(), fs::copy_options::recursive);
        // Only the shipped assets: a developer who played the built game has
        // left settings, a log, scores and replays beside them.
        for (const auto& entry : fs::directory_iterator(dataFolder()))
            if (entry.is_regular_file()) fs::remove(entry.path());
        for (const auto& entry : fs::directory_iterator(gameFolder()))
            if (entry.is_regular_file() && entry.path().extension() != ".png" && entry.path().extension() != ".wav")
                fs::remove(entry.path());
        // The software back-end: headless OpenGL is drawn by the processor, several times slower.
        std::ofstream(dataFolder() / "Setup.ini", std::ios::binary) << "[Graphics]\r\nGFX Engine = DX7\r\n";
        testing_support::ResetFramework();
        harness::UseManualClock(100000);
        harness::ThrowOnExit(true);
        PlugInIdentity(OrchardIdentity());
        PlugInGame(OrchardGame());
    }
    void TearDown() override {
        if (platform::DisplayIsOpen()) platform::CloseDisplay();
        testing_support::ResetFramework();
        folder_.reset();
    }
    const fs::path& base() const { return folder_->path(); }
    fs::path dataFolder() const { return base() / "Files"; }
    fs::path gameFolder() const { return dataFolder() / "291"; }

private:
    std::optional<testing_support::TempFolder> folder_;
};

// Plays like a keen player: the basket goes under the lowest apple until
// twelve are caught, then waits in a corner until the apples it lets fall
// have cost all three hearts.
class Player {
public:
    enum class Step { Title, Start, Play, NameEntry, Leave, Closing };

    void OnFrame() {
        switch (step_) {
            case Step::Title:
                harness::ReleaseAllKeys();
                if (titleState.slideIn >= 32) step_ = Step::Start;
                break;
            case Step::Start:
                harness::SetKey(key::Z, true);
                if (pauseState == kPauseAvailable) step_ = Step::Play;
                break;
            case Step::Play:
                if (pauseState == kPauseNone) {
                    step_ = Step::NameEntry;
                    NameEntry();
                    break;
                }
                Steer();
                break;
            case Step::NameEntry: NameEntry(); break;
            case Step::Leave:  // pressed and let go in turn: one still held from the game must be let go first
                escapeDown_ = !escapeDown_;
                harness::SetKey(key::Escape, escapeDown_);
                if (titleState.quitRequested) step_ = Step::Closing;
                break;
            case Step::Closing: break;
        }
    }

    void OnSleep() {
        if (step_ == Step::Leave && titleState.quitRequested) step_ = Step::Closing;
        if (step_ == Step::Closing) {
            harness::ReleaseAllKeys();
            if (++closingSleeps_ > 10) harness::SetKey(key::Space, true);
        } else if (step_ == Step::NameEntry) {
            NameEntry();
        }
    }

    int gameFrames = 0;
    int framesWithPopups = 0;
    int framesWithPlayMusic = 0;

private:
    void Steer() {
        const orchard::OrchardState& game = orchard::GameInProgress();
        ++gameFrames;
        if (!popupList.empty()) ++framesWithPopups;
        if (sequencer.musicPlaying == 1 && sequencer.stepMs == orchard::kPlayBeatMs / 2) ++framesWithPlayMusic;
        float target = 0;  // the left corner once enough are caught
        if (game.caught < 12) {
            const float rim = orchard::BasketY(game) - 24;
            float lowest = -1;
            target = game.basketX;
            for (const orchard::Faller& f : game.fallers) {
                const bool fruit = f.kind == orchard::Kind::Apple || f.kind == orchard::Kind::Golden;
                if (fruit && f.y < rim && f.y > lowest) {
                    lowest = f.y;
                    target = f.x;
                }
            }
        }
        harness::SetKey(key::Left, target < game.basketX - 8);
        harness::SetKey(key::Right, target > game.basketX + 8);
        harness::SetKey(key::Z, std::fabs(target - game.basketX) > 60);
    }

    // Enter, pressed and let go in turn, until the title screen slides in again.
    void NameEntry() {
        harness::SetKey(key::Z, false);
        harness::SetKey(key::Left, false);
        harness::SetKey(key::Right, false);
        if (titleState.slideIn < 32) {
            harness::ReleaseAllKeys();
            step_ = Step::Leave;
            return;
        }
        harness::SetKey(key::Enter, !enterDown_);
        enterDown_ = !enterDown_;
    }

private:
    Step step_ = Step::Title;
    int closingSleeps_ = 0;
    bool enterDown_ = false;
    bool escapeDown_ = false;
};

TEST_F(OrchardRunTest, TitleAGameForBadgesNameEntryAndClosing) {
    Player player;
    harness::SetFrameHook([&](long long) { player.OnFrame(); });
    harness::SetSleepHook([&](uint32_t) { player.OnSleep(); });

    ASSERT_TRUE(StartUp(base().string()));
    EXPECT_EQ(WindowTitle(), "#291 : Orchard Catch");
    int exitCode = -1;
    try {
        TitleScreen();
        ClosingScreen();
    } catch (const harness::ProcessExit& exit) {
        exitCode = exit.code;
    }
    harness::SetFrameHook(nullptr);
    harness::SetSleepHook(nullptr);
    EXPECT_EQ(exitCode, 0);

    ASSERT_EQ(localScores.size(), 1u);
    const Scores& record = localScores.front();
    EXPECT_EQ(record.GameMode, 0);
    EXPECT_EQ(record.Quit, 0);
    EXPECT_GE(record.Score, 12 * 10);
    // Twelve caught in a row: the streak badge, not yet the full basket.
    EXPECT_EQ(record.Badges & (1 << (orchard::kBadgeTenInARow - 1)), 1 << (orchard::kBadgeTenInARow - 1));
    EXPECT_EQ(record.Badges & (1 << (orchard::kBadgeFullBasket - 1)), 0);

    EXPECT_GT(player.gameFrames, 300);
    EXPECT_GT(player.framesWithPopups, 0);
    EXPECT_EQ(player.framesWithPlayMusic, player.gameFrames);  // the song plays through the whole game

    // Its own folder holds its scores and the game it kept, which plays back to the same score.
    EXPECT_TRUE(fs::exists(gameFolder() / "nuscores.dat"));
    Replay kept;
    std::string message;
    ASSERT_TRUE(LoadReplay(LastReplayFile(), WindowTitle(), kept, message)) << message;
    EXPECT_EQ(kept.score, record.Score);
    ReplayOutcome outcome;
    ASSERT_TRUE(PlayRecording(kept, ReplayMode::Check, outcome));
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.score, record.Score);

    // The program draws the kept game into a GIF with no window, sprites and all.
    const fs::path gifPath = base() / "kept.gif";
    const std::string command = std::string("\"") + ORCHARD_PROGRAM + "\" --replay \"" +
                                (gameFolder() / "replay-last.rpl").string() + "\" --gif \"" + gifPath.string() +
                                "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    testing_support::ShownGif gif;
    std::string error;
    ASSERT_TRUE(testing_support::ReadShownGif(gifPath.string(), gif, error)) << error;
    ASSERT_FALSE(gif.shown.empty());
    const uint32_t wicker = 0xFFAA6E32;  // the basket, on every frame
    const auto basketPixels = std::count_if(gif.shown.front().begin(), gif.shown.front().end(), [&](uint32_t pixel) {
        return testing_support::ChannelDistance(pixel, wicker) <= 40;
    });
    EXPECT_GT(basketPixels, 20);
}

// The title screen's song heard through the mixer, as the sound device would take it.
TEST_F(OrchardRunTest, ItsSongPlaysOnTheTitleScreen) {
    harness::SetFrameCost(16);
    ASSERT_TRUE(StartUp(base().string()));
    EXPECT_EQ(sequencer.musicPlaying, 1);
    EXPECT_EQ(sequencer.stepMs, orchard::kTitleBeatMs / 2);

    constexpr int kFramesPerCall = 800;  // one 60 Hz frame at 48 kHz
    std::vector<float> sound(2 * kFramesPerCall);
    float peak = 0;
    double energy = 0;
    long samples = 0;
    for (int frame = 0; frame < 300; ++frame) {  // five seconds
        TitleFrame();
        harness::MixAudio(sound.data(), kFramesPerCall);
        for (const float s : sound) {
            peak = std::max(peak, std::fabs(s));
            energy += double(s) * s;
        }
        samples += long(sound.size());
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_GT(std::sqrt(energy / double(samples)), 0.005);
}

}  // namespace
