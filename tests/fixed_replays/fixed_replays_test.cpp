// The fixed set of replays: each one, stepped as the score server steps a
// replay, must reach the score, frame count, path, end and digest of the
// game's final state that the table beside it holds. The same numbers on
// every system we build for are what let the server verify a game played on
// any of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fixed_replay_run.h"

namespace {

namespace fs = std::filesystem;

struct Expected {
    std::string file;
    int32_t score = 0;
    size_t frames = 0;
    int path = 0;
    std::string end;  // "finished" or "cut"
    std::string digest;
};

struct Table {
    std::vector<Expected> rows;
    std::string shapesDigest;
};

Table ReadTable(const fs::path& file) {
    Table table;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        if (line.rfind("shapes ", 0) == 0) {
            std::string word, picture;
            fields >> word >> picture >> table.shapesDigest;
            EXPECT_EQ(picture, kShapesFile);
            continue;
        }
        Expected row;
        fields >> row.file >> row.score >> row.frames >> row.path >> row.end >> row.digest;
        EXPECT_FALSE(fields.fail()) << "a table line that does not read: " << line;
        table.rows.push_back(row);
    }
    return table;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FixedReplays, EveryReplayStepsToItsRecordedOutcome) {
    const fs::path folder = FIXED_REPLAYS_DIR;
    const Table table = ReadTable(folder / "expected.txt");
    // The pixels the heron's collisions test come from the build's generator:
    // the same replays on other pixels are other games.
    EXPECT_EQ(DigestText(ShapesDigest(BuiltDataFolders())), table.shapesDigest) << kShapesFile;
    std::set<std::string> listed;
    std::set<std::pair<std::string, int>> gamesAndPaths;
    int finished = 0;
    for (const Expected& row : table.rows) {
        SCOPED_TRACE(row.file);
        listed.insert(row.file);
        Replay replay;
        ASSERT_EQ(DecodeReplay(Bytes(folder / row.file), replay), ReplayProblem::None);
        EXPECT_EQ(replay.score, row.score) << "the score the recording game reached";
        const FixedRun run = StepFixedReplay(replay, BuiltDataFolders());
        ASSERT_TRUE(run.stepped);
        EXPECT_EQ(run.score, row.score);
        EXPECT_EQ(run.frames, row.frames);
        EXPECT_EQ(run.frames, replay.frames.size()) << "every recorded frame is stepped";
        EXPECT_EQ(run.path, row.path);
        EXPECT_EQ(run.finished ? "finished" : "cut", row.end);
        EXPECT_EQ(DigestText(run.digest), row.digest);
        gamesAndPaths.insert({replay.game, run.path});
        if (run.finished) ++finished;
    }
    // The set itself: both games on all three paths, whole runs among them,
    // and no replay in the folder without its row.
    EXPECT_EQ(gamesAndPaths.size(), 6u);
    EXPECT_GE(finished, 6);
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".rpl") {
            EXPECT_EQ(listed.count(entry.path().filename().string()), 1u) << entry.path() << " has no row";
        }
    }
}

}  // namespace
