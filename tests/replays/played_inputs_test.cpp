// The game as played: every stepped frame's input with the unread bits
// cleared, counted up to the last frame whose input the rules read.
#include <gtest/gtest.h>

#include "replays/replay_playback.h"

namespace {

TEST(PlayedInputsTest, TheGameAsPlayedEndsAtTheLastFrameThatReadAnyInput) {
    const struct {
        uint16_t word, bitsRead;
        size_t playedFrames;
    } frames[] = {
        {5, 1, 1},  // only the bit read is kept
        {7, 0, 1},  // a frame that reads nothing does not lengthen the game
        {6, 6, 3},
        {3, 0, 3},
        {0, 0, 3},
    };
    ReplayOutcome outcome;
    for (const auto& f : frames) {
        NoteInputRead(outcome, f.word, f.bitsRead);
        EXPECT_EQ(outcome.playedFrames, f.playedFrames) << "after frame " << outcome.playedInputs.size();
    }
    EXPECT_EQ(outcome.playedInputs, (std::vector<uint16_t>{1, 0, 6, 0, 0}));
}

}  // namespace
