// What a stepped replay proves: a record only when every field the game
// hands its record agrees, to the last best value; and the digest that names
// the game as played tells apart any two games that differ anywhere, the
// last frame included.
#include <gtest/gtest.h>

#include <functional>

#include "replay_check.h"

namespace {

// Every field agrees with every other: the claimed and stepped scores are equal, the recorded and
// stepped frame counts are equal, the game finished, and best[1..30] hold 101..130.
ReplayRun HonestRun() {
    ReplayRun run;
    run.readable = true;
    run.path = 1;
    run.claimedScore = run.score = 4200;
    run.recordedFrames = run.steppedFrames = 900;
    run.finished = true;
    run.badges = 5;
    for (size_t k = 1; k <= 30; ++k) run.best[k] = int32_t(100 + k);
    run.virtualWidth = 1280;
    run.virtualHeight = 960;
    run.playedInputs = {1, 1, 5, 3, 2, 6};
    return run;
}

// The record mirrors the run: mode is taken from path, and quit is the reverse of finished.
GameRecord RecordOf(const ReplayRun& run) {
    GameRecord record;
    record.score = run.score;
    record.name = "wren";
    record.badges = run.badges;
    record.mode = run.path;
    record.quit = run.finished ? 0 : 1;
    record.best = run.best;
    return record;
}

TEST(RunMismatchTest, ARunProvesItsRecordOnlyWhenEveryFieldAgreesToTheLastBestValue) {
    const ReplayRun honest = HonestRun();
    // An empty string means no mismatch. The table passed is 1, the same as the run's path.
    EXPECT_EQ(RunMismatch(honest, RecordOf(honest), 1), "");
    const struct {
        const char* what;
        std::function<void(ReplayRun&, GameRecord&, int&)> change;
    } cases[] = {
        {"unreadable", [](ReplayRun& r, GameRecord&, int&) { r.readable = false; }},
        {"another table", [](ReplayRun&, GameRecord&, int& table) { table = 0; }},
        {"another claimed score", [](ReplayRun& r, GameRecord&, int&) { r.claimedScore += 1; }},
        {"a score the rules did not give", [](ReplayRun&, GameRecord& g, int&) { g.score += 1; }},
        {"input past the end", [](ReplayRun& r, GameRecord&, int&) { r.recordedFrames += 1; }},
        {"quit said of a finished game", [](ReplayRun&, GameRecord& g, int&) { g.quit = 1; }},
        {"finished said of a quit game", [](ReplayRun& r, GameRecord&, int&) { r.finished = false; }},
        {"other badges", [](ReplayRun&, GameRecord& g, int&) { g.badges |= 64; }},
        {"the first best value", [](ReplayRun&, GameRecord& g, int&) { g.best[1] += 1; }},
        {"a middle best value", [](ReplayRun&, GameRecord& g, int&) { g.best[15] -= 1; }},
        {"the last best value", [](ReplayRun&, GameRecord& g, int&) { g.best[30] = 2000000000; }},
    };
    // Each case rebuilds the honest run and record, changes exactly one thing, and expects
    // RunMismatch to return some non-empty reason.
    for (const auto& c : cases) {
        ReplayRun run = HonestRun();
        GameRecord record = RecordOf(run);
        int table = 1;
        c.change(run, record, table);
        EXPECT_NE(RunMismatch(run, record, table), "") << c.what;
    }
}

TEST(PlayedGameDigestTest, GamesThatDifferAnywhereHaveDifferentDigests) {
    const ReplayRun honest = HonestRun();
    // The claimed score and the recorded frame count are left out of the digest, so changing them
    // must leave it the same.
    ReplayRun sameGame = honest;  // what the rules did not read of the file is not part of the game
    sameGame.claimedScore = 1;
    sameGame.recordedFrames = 5000;
    EXPECT_EQ(PlayedGameDigest(sameGame), PlayedGameDigest(honest));
    const struct {
        const char* what;
        std::function<void(ReplayRun&)> change;
    } cases[] = {
        {"the first input", [](ReplayRun& r) { r.playedInputs.front() ^= 4; }},
        {"the last input", [](ReplayRun& r) { r.playedInputs.back() ^= 4; }},
        {"the last input's high byte", [](ReplayRun& r) { r.playedInputs.back() |= 0x100; }},
        {"one frame more", [](ReplayRun& r) { r.playedInputs.push_back(0); }},
        {"one frame less", [](ReplayRun& r) { r.playedInputs.pop_back(); }},
        {"another path", [](ReplayRun& r) { r.path = 2; }},
        {"another width", [](ReplayRun& r) { r.virtualWidth = 1600; }},
        {"another height", [](ReplayRun& r) { r.virtualHeight = 900; }},
    };
    // Every change here alters what was played. That includes setting bit 8 of the last input,
    // which shows each input counts beyond its low byte, and adding or removing one frame at the
    // end.
    for (const auto& c : cases) {
        ReplayRun run = HonestRun();
        c.change(run);
        EXPECT_NE(PlayedGameDigest(run), PlayedGameDigest(honest)) << c.what;
    }
}

}  // namespace
