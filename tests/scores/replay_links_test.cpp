// A kept replay is linked to the record of the game it holds, found by path and
// score alone: the last game is the newest record, a path's best the oldest
// record of its score (a later equal score never replaces it).
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "scores/replay_links.h"
#include "shell/identity.h"
#include "support/temp_folder.h"

namespace {

// Records newest first, each told by its name.
struct Row {
    const char* name;
    int path;
    int64_t score;
};

std::list<Scores> Records(const std::vector<Row>& rows) {
    std::list<Scores> records;
    int64_t when = 2000000;
    for (const Row& row : rows) {
        Scores record;
        record.Name = row.name;
        record.GameMode = row.path;
        record.Score = row.score;
        record.Timestamp = when--;
        records.push_back(record);
    }
    return records;
}

std::string NameOf(const Scores* record) { return record ? record->Name : "none"; }

TEST(ReplayLinks, EachKeptReplayFindsTheRecordOfItsGame) {
    const struct {
        const char* what;
        std::vector<Row> records;
        KeptReplay kept;
        const char* linked;
    } cases[] = {
        {"no records at all", {}, {"best", 0, 500, false}, "none"},
        {"no record of that score", {{"a", 0, 400}}, {"best", 0, 500, false}, "none"},
        {"the best of another path", {{"a", 1, 500}}, {"best", 0, 500, false}, "none"},
        {"the one record of its path and score", {{"a", 0, 300}, {"b", 0, 500}, {"c", 1, 500}},
         {"best", 0, 500, false}, "b"},
        {"the same score twice: the older game is the kept best",
         {{"newer", 0, 500}, {"x", 0, 200}, {"older", 0, 500}}, {"best", 0, 500, false}, "older"},
        {"an online entry is no game of this machine", {{"web", -1, 500}}, {"best", 0, 500, false}, "none"},
        {"the last game is the newest record", {{"newest", 0, 500}, {"older", 0, 500}}, {"last", 0, 500, true},
         "newest"},
        {"the last game on another path than the newest record", {{"newest", 1, 500}, {"older", 0, 500}},
         {"last", 0, 500, true}, "none"},
        {"the last game with another score than the newest record", {{"newest", 0, 499}, {"older", 0, 500}},
         {"last", 0, 500, true}, "none"},
    };
    for (const auto& c : cases) {
        const std::list<Scores> records = Records(c.records);
        EXPECT_EQ(NameOf(RecordOfReplay(records, c.kept)), c.linked) << c.what;
    }
}

TEST(ReplayLinks, ARecordWithTwoKeptReplaysWatchesOneAndOthersNone) {
    // The newest game set the path's best: both files hold it.
    const std::list<Scores> records = Records({{"new best", 0, 900}, {"old", 0, 500}, {"path two", 1, 700}});
    const std::vector<KeptReplay> kept = {{"best1", 0, 900, false}, {"best2", 1, 700, false}, {"last", 0, 900, true}};
    const auto record = [&](int n) { return &*std::next(records.begin(), n); };
    EXPECT_EQ(ReplayFileOf(records, kept, record(0)), "best1");
    EXPECT_EQ(ReplayFileOf(records, kept, record(1)), "");
    EXPECT_EQ(ReplayFileOf(records, kept, record(2)), "best2");
    EXPECT_EQ(ReplayFileOf(records, kept, nullptr), "");
}

TEST(ReplayLinks, OnlyReadableKeptFilesAreListed) {
    testing_support::TempFolder folder;
    const auto game = [](int path, int32_t score) {
        Replay replay;
        replay.game = WindowTitle();
        replay.version = "1.0.0";
        replay.conditions = {{"path", std::to_string(path)}, {"virtualWidth", "1280"}, {"virtualHeight", "960"}};
        replay.score = score;
        replay.frames.assign(10, 0);
        return replay;
    };
    ASSERT_TRUE(SaveReplay(BestReplayFile(2), game(2, 70)));
    ASSERT_TRUE(SaveReplay(LastReplayFile(), game(2, 40)));
    Replay foreign = game(0, 99);
    foreign.game = "Another Game";
    ASSERT_TRUE(SaveReplay(BestReplayFile(0), foreign));

    const std::vector<KeptReplay> kept = ReadKeptReplays();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].file, BestReplayFile(2));
    EXPECT_EQ(kept[0].path, 2);
    EXPECT_EQ(kept[0].score, 70);
    EXPECT_FALSE(kept[0].last);
    EXPECT_EQ(kept[1].file, LastReplayFile());
    EXPECT_EQ(kept[1].score, 40);
    EXPECT_TRUE(kept[1].last);
}

}  // namespace
