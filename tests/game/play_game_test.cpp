// Whole games through PlayGame: the real loop, the frame routine, the manual
// clock, and keys scripted frame by frame.
#include <functional>
#include <vector>

#include "game/game_state.h"
#include "game_fixture.h"
#include "platform/key_codes.h"
#include "platform/testing/draw_recorder.h"

namespace {


// Which keys a scripted player holds in game frame f (1 for the first frame).
using Player = std::function<std::vector<int>(long long frame)>;

class PlayGameTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        ResetScores();
    }

    // Runs a game on the path; check sees the game after each presented frame.
    void Play(int path, const Player& player, const std::function<void(long long)>& check = {}) {
        currentGameMode = path;
        pauseState = kPauseAvailable;
        const long long before = platform::harness::PresentCount();
        platform::harness::SetFrameHook([&](long long present) {
            const long long frame = present - before;  // game frames counted from 1
            if (check) check(frame);
            const std::vector<int> held = player(frame + 1);
            for (int code : {key::Up, key::Left, key::Right})
                platform::harness::SetKey(code, std::find(held.begin(), held.end(), code) != held.end());
            // Name entry after the game ends on Enter.
            if (game.endCode != 0) {
                platform::harness::SetKey(key::Enter, true);
                platform::harness::SetKey(key::Enter, false);
            }
        });
        try {
            PlayGame();
        } catch (const platform::harness::ProcessExit& exit) {
            ADD_FAILURE() << "the program ended with code " << exit.code << " at present "
                          << platform::harness::PresentCount() << " phase " << game.phase;
        }
        platform::harness::SetFrameHook({});
    }

    // Ends the game as the pause menu's "Quit" would.
    static void Quit() { game.endCode = gameend::Quit; }
};

// Dives at frame 10, then sweeps right and left in turns of 90 frames.
std::vector<int> Sweeper(long long frame) {
    if (frame < 10) return {};
    if (frame < 20) return {key::Up};
    return (frame / 90) % 2 == 0 ? std::vector<int>{key::Right} : std::vector<int>{key::Left};
}

TEST_F(PlayGameTest, DiveWaitsUntilTheHeldControlIsReleased) {
    platform::harness::SetKey(key::Up, true);  // held from the title screen
    int phaseAt40 = 0, phaseAt50 = 0;
    float vxAt50 = 0;
    Play(0, [](long long frame) { return frame < 40 || frame >= 50 ? std::vector<int>{key::Up} : std::vector<int>{}; },
         [&](long long frame) {
             if (frame == 40) phaseAt40 = game.phase;
             if (frame == 50) {
                 phaseAt50 = game.phase;
                 vxAt50 = game.bird.vx;
                 Quit();
             }
         });
    EXPECT_EQ(phaseAt40, gamephase::Ready);
    EXPECT_EQ(phaseAt50, gamephase::Diving);
    EXPECT_FLOAT_EQ(vxAt50, 2 + 4);  // the bar shows 50 - 48 at frame 50
}

TEST_F(PlayGameTest, PowerTwentyFourStartsAtFullSpeed) {
    int power = 0;
    float vx = 0;
    Play(1, [](long long frame) { return frame == 24 ? std::vector<int>{key::Up} : std::vector<int>{}; },
         [&](long long frame) {
             if (frame != 24) return;
             power = game.power;
             vx = game.bird.vx;
             Quit();
         });
    EXPECT_EQ(power, 24);
    EXPECT_FLOAT_EQ(vx, 18);
}

TEST_F(PlayGameTest, QuittingStillRecordsTheGameAsQuit) {
    Play(2, [](long long) { return std::vector<int>{}; }, [](long long frame) {
        if (frame == 5) Quit();
    });
    ASSERT_FALSE(localScores.empty());
    EXPECT_EQ(localScores.front().Score, 0);
    EXPECT_EQ(localScores.front().Quit, 1);
    EXPECT_EQ(localScores.front().GameMode, 2);
    EXPECT_EQ(pauseState, kPauseNone);
}

TEST_F(PlayGameTest, EachPathPlayedToTheFloorEndsWithItsFixedScore) {
    // The scores hang on the pixels of the generated gfx.png: new bird, note
    // or bouncer art gives new numbers here. Path 0 is played again last, after
    // other games have left their state behind.
    const struct {
        int path, score;
    } games[] = {{0, 5905}, {1, 3249}, {2, 14005}, {0, 5905}};
    for (const auto& g : games) {
        SCOPED_TRACE(g.path);
        int resultFrames = 0, lastTimer = 0;
        Play(g.path, Sweeper, [&](long long) {
            if (game.phase == gamephase::Over && game.overTimer > lastTimer) {
                ++resultFrames;
                lastTimer = game.overTimer;
            }
        });
        EXPECT_EQ(ScoreTotal, g.score);
        EXPECT_GT(game.notes + game.bounces, 2) << "the sweep hits something";
        EXPECT_EQ(game.endCode, 1);
        EXPECT_EQ(resultFrames, 281);
        EXPECT_EQ(game.bird.y, 16 * 960);
        ASSERT_FALSE(localScores.empty());
        EXPECT_EQ(localScores.front().Score, g.score);
        EXPECT_EQ(localScores.front().GameMode, g.path);
        EXPECT_EQ(localScores.front().Quit, 0);
    }
}

TEST_F(PlayGameTest, LastFrameShowsYellowGameOverOverTheResult) {
    Play(0, [](long long) { return std::vector<int>{}; }, [](long long frame) {
        if (frame != 3) return;
        Quit();
        platform::StartDrawRecording();
    });
    std::vector<platform::DrawRecord> texts;
    for (const auto& draw : platform::RecordedDraws())
        if (draw.kind == platform::DrawKind::Text && draw.text == "Game Over") texts.push_back(draw);
    ASSERT_EQ(texts.size(), 49u + 25u + 1u);
    EXPECT_EQ(texts[0].red, 255);
    EXPECT_EQ(texts[0].blue, 255);
    EXPECT_EQ(texts[49].red, 8);
    EXPECT_EQ(texts.back().red, 255);
    EXPECT_EQ(texts.back().green, 255);
    EXPECT_EQ(texts.back().blue, 0);
}

}  // namespace
