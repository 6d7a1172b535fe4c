// A whole run driven by scripted keys: start-up, one game on each path (dive,
// fall to the floor, name entry), Escape on the title screen, the closing
// screen's waits, and the files the run leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "display/frame.h"
#include "game/heron_wren.h"
#include "platform/key_codes.h"
#include "platform/testing/harness.h"
#include "program/closing_screen.h"
#include "program/startup.h"
#include "program/title_screen.h"
#include "scores/scores.h"
#include "support/framework_fixture.h"

namespace {

namespace harness = platform::harness;


std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Plays the run: which screen we are on is read from the program's own state.
class Player {
public:
    enum class Step { ChoosePath, Start, Dive, NameEntry, Leave, ReleaseOnClosing, PressOnClosing };

    void OnFrame() {
        switch (step_) {
            case Step::ChoosePath: ChoosePath(); break;
            case Step::Start: Start(); break;
            case Step::Dive: Dive(); break;
            case Step::NameEntry: NameEntry(); break;
            case Step::Leave:
                harness::SetKey(key::Escape, true);
                if (titleState.quitRequested) step_ = Step::ReleaseOnClosing;
                break;
            default: break;
        }
        ++framesSeen_;
    }

    // Waits that draw nothing: the end-of-game pause, key-release waits, the closing page.
    void OnSleep() {
        if (step_ == Step::Dive && pauseState == kPauseNone && gameFrames_ > 0) EnterNameEntry();
        if (step_ == Step::NameEntry) {
            harness::SetKey(key::Z, false);
            harness::SetKey(key::Enter, !enterDown_);
            enterDown_ = !enterDown_;
        } else if (step_ == Step::Leave && titleState.quitRequested) {
            step_ = Step::ReleaseOnClosing;
        }
        if (step_ == Step::ReleaseOnClosing) {
            harness::ReleaseAllKeys();
            if (++closingSleeps_ > 10) step_ = Step::PressOnClosing;
        } else if (step_ == Step::PressOnClosing) {
            harness::SetKey(key::Space, true);
        }
    }

    int gamesPlayed() const { return gamesPlayed_; }

private:
    void ChoosePath() {
        harness::ReleaseAllKeys();
        if (titleState.slideIn < 32) return;  // let the title settle
        if (currentGameMode != gamesPlayed_) {
            downDown_ = !downDown_;
            harness::SetKey(key::Down, downDown_);
            return;
        }
        step_ = Step::Start;
    }

    void Start() {
        harness::SetKey(key::Z, true);
        if (pauseState == kPauseAvailable) {
            step_ = Step::Dive;
            gameFrames_ = 0;
        }
    }

    void Dive() {
        if (pauseState == kPauseNone) {  // the game is over: the name-entry screen draws its frames
            EnterNameEntry();
            NameEntry();
            return;
        }
        // The dive waits for the start key to be released, then Z dives.
        harness::SetKey(key::Z, gameFrames_ > 3);
        ++gameFrames_;
    }

    void EnterNameEntry() {
        step_ = Step::NameEntry;
        ++gamesPlayed_;
    }

    void NameEntry() {
        harness::SetKey(key::Z, false);
        if (titleState.slideIn < 32) {  // back on the title screen
            harness::ReleaseAllKeys();
            step_ = gamesPlayed_ < 3 ? Step::ChoosePath : Step::Leave;
            return;
        }
        harness::SetKey(key::Enter, !enterDown_);
        enterDown_ = !enterDown_;
    }

    Step step_ = Step::ChoosePath;
    int gamesPlayed_ = 0;
    int gameFrames_ = 0;
    int framesSeen_ = 0;
    int closingSleeps_ = 0;
    bool downDown_ = false;
    bool enterDown_ = false;
};

// The real game, plugged in as main.cpp plugs it.
class WholeRunTest : public testing_support::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        PlugInIdentity(HeronWrenIdentity());
        PlugInGame(HeronWrenGame());
    }
};

TEST_F(WholeRunTest, ThreeGamesThenClosingLeavesLogSetupAndScores) {
    Player player;
    harness::SetFrameHook([&](long long) { player.OnFrame(); });
    harness::SetSleepHook([&](uint32_t) { player.OnSleep(); });

    ASSERT_TRUE(StartUp(base().string()));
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
    EXPECT_EQ(player.gamesPlayed(), 3);

    // Newest first: paths 2, 1, 0.
    ASSERT_EQ(localScores.size(), 3u);
    std::vector<int> modes;
    for (const Scores& record : localScores) modes.push_back(record.GameMode);
    EXPECT_EQ(modes, (std::vector<int>{2, 1, 0}));

    std::vector<std::string> log = ReadLines(dataFolder() / "Debug.txt");
    ASSERT_GE(log.size(), 16u);
    EXPECT_EQ(log[0], "Velmar's Cobblestone Engine");
    EXPECT_EQ(log[4], "#290 : One Heron Wren");
    EXPECT_EQ(log[8], "Setting Audio Driver");
    EXPECT_EQ(log.back(), "Play again, soon!!");

    std::vector<std::string> setup = ReadLines(dataFolder() / "Setup.ini");
    ASSERT_GE(setup.size(), 5u);
    EXPECT_EQ(setup[0], "[Graphics]");
    EXPECT_EQ(setup[3], "Width=800");

    std::vector<std::string> scoreLines = ReadLines(gameFolder() / "nuscores.dat");
    ASSERT_EQ(scoreLines.size(), 4u);  // the login line and three records
    for (const std::string& line : scoreLines)
        EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF"), std::string::npos) << line;

    // The next start of the program finds the same three games.
    const std::list<Scores> played = localScores;
    testing_support::ResetFramework();
    harness::UseManualClock(200000);
    harness::ThrowOnExit(true);
    ASSERT_TRUE(StartUp(base().string()));
    ASSERT_EQ(localScores.size(), played.size());
    auto again = localScores.begin();
    for (const Scores& before : played) {
        EXPECT_EQ(again->Score, before.Score);
        EXPECT_EQ(again->Name, before.Name);
        EXPECT_EQ(again->Timestamp, before.Timestamp);
        EXPECT_EQ(again->GameMode, before.GameMode);
        ++again;
    }
}

}  // namespace
