// Kept games: the last game always, and each path's best only when a game
// beats it; whatever is kept can be read back, up to the longest game a
// reader takes.
#include <gtest/gtest.h>

#include <string>

#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "shell/identity.h"
#include "support/temp_folder.h"

namespace {

// A game on path one at 1280x960 whose input is its tag, held throughout.
Replay Game(int32_t score, uint16_t tag, size_t frames = 600) {
    Replay replay;
    replay.game = WindowTitle();
    replay.version = "1.0.0";
    replay.conditions = {{"path", "0"}, {"virtualWidth", "1280"}, {"virtualHeight", "960"}};
    replay.score = score;
    replay.frames.assign(frames, tag);
    return replay;
}

class ReplayKeepingTest : public ::testing::Test {
protected:
    // The kept file's game, told by its score and first input word; "none" when it cannot be read.
    static std::string Kept(const std::string& file) {
        Replay replay;
        std::string problem;
        if (!LoadReplay(file, WindowTitle(), replay, problem)) return "none";
        return std::to_string(replay.score) + " tag " + std::to_string(replay.frames.empty() ? -1 : replay.frames[0]) +
               " of " + std::to_string(replay.frames.size());
    }
    testing_support::TempFolder folder_;
};

TEST_F(ReplayKeepingTest, OnlyAHigherScoreReplacesTheKeptBest) {
    // The best kept is the game the player's best record came from: a later
    // game of the same score is another game and must not take its place.
    KeepRecording(Game(500, 1));
    const struct {
        const char* what;
        int32_t score;
        uint16_t tag;
        const char* best;
    } games[] = {
        {"the same score later", 500, 2, "500 tag 1 of 600"},
        {"a lower score", 499, 3, "500 tag 1 of 600"},
        {"a higher score", 501, 4, "501 tag 4 of 600"},
        {"the new best's score again", 501, 5, "501 tag 4 of 600"},
    };
    for (const auto& g : games) {
        KeepRecording(Game(g.score, g.tag));
        EXPECT_EQ(Kept(BestReplayFile(0)), g.best) << g.what;
        EXPECT_EQ(Kept(LastReplayFile()), std::to_string(g.score) + " tag " + std::to_string(g.tag) + " of 600")
            << g.what << ": the last game is always kept";
    }
    EXPECT_EQ(Kept(BestReplayFile(1)), "none") << "another path's best is its own";
}

TEST_F(ReplayKeepingTest, AGameOfTheLongestLengthIsKeptAndReadsBackAndOneFrameMoreIsNot) {
    KeepRecording(Game(7, 1, kReplayMaxFrames));
    const std::string hour = "7 tag 1 of " + std::to_string(kReplayMaxFrames);
    EXPECT_EQ(Kept(LastReplayFile()), hour);
    EXPECT_EQ(Kept(BestReplayFile(0)), hour);

    KeepRecording(Game(9, 2, kReplayMaxFrames + 1));
    EXPECT_EQ(Kept(LastReplayFile()), hour) << "no reader would take it, so it is not kept";
    EXPECT_EQ(Kept(BestReplayFile(0)), hour);
}

}  // namespace
