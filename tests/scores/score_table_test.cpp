#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing/draw_recorder.h"
#include "scores/dates.h"
#include "scores/replay_links.h"
#include "scores/score_table.h"
#include "scores/score_table_parts.h"
#include "screen_fixture.h"

namespace {

using platform::DrawKind;

class ScoreTableTest : public ScoreScreenTest {
protected:
    // Records appended oldest last, as the list keeps them: newest first.
    static void AddOlder(int64_t score, const std::string& name = "", int mode = 0) {
        Scores r;
        r.Score = score;
        r.Name = name;
        r.GameMode = mode;
        r.Timestamp = localScores.empty() ? 1000000 : localScores.back().Timestamp - 1;
        localScores.push_back(r);
    }
    // As the title screen shows the local table: drawn, then trimmed when shown.
    static void Show(int shown = 1, int mode = 0) {
        DrawScoreTable(localScores, kPanelX, kPanelW, mode, 0, 0, shown);
        if (shown) TrimOldGames(localScores, mode, 0, 0);
    }
    static std::vector<int64_t> ListedScores() {
        std::vector<int64_t> scores;
        for (int k = 1; k <= 25 && topList[k] != nullptr; ++k) scores.push_back(topList[k]->Score);
        return scores;
    }
};

TEST_F(ScoreTableTest, TopListKeepsTheBest25InFallingOrder) {
    // Newest first the scores run 1 to 26 and one record of another path is the best of all.
    for (int s = 1; s <= 26; ++s) AddOlder(s);
    AddOlder(999, "other path", 1);
    Show(0);
    std::vector<int64_t> expected;
    for (int s = 26; s >= 2; --s) expected.push_back(s);
    EXPECT_EQ(ListedScores(), expected);
    ASSERT_TRUE(localBest.has_value());
    EXPECT_EQ(localBest->Score, 26);
}

TEST_F(ScoreTableTest, EqualScoresListTheNewerAbove) {
    AddOlder(5, "newer");
    AddOlder(7, "best");
    AddOlder(5, "older");
    Show(0);
    ASSERT_EQ(ListedScores(), (std::vector<int64_t>{7, 5, 5}));
    EXPECT_EQ(topList[2]->Name, "newer");
    EXPECT_EQ(topList[3]->Name, "older");
}

TEST_F(ScoreTableTest, LocalBestIsKeptWhenTheSelectionIsEmptyOrOnline) {
    AddOlder(40, "mine");
    Show(0);
    Show(0, 2);   // no games on path three
    Show(0, -1);  // the online table never sets it
    ASSERT_TRUE(localBest.has_value());
    EXPECT_EQ(localBest->Name, "mine");
}

TEST_F(ScoreTableTest, ShowingTrimsOldGamesOutsideTheTop25) {
    struct Case {
        bool oldestAreBest;
        bool shown;
        size_t left;
    };
    const Case cases[] = {{false, true, 50}, {true, true, 60}, {false, false, 60}};
    for (const auto& c : cases) {
        ResetScores();
        for (int i = 0; i < 50; ++i) AddOlder(c.oldestAreBest ? 1 : 1000 + i);
        for (int i = 0; i < 10; ++i) AddOlder(c.oldestAreBest ? 5000 + i : 1);
        AddOlder(3, "other path", 1);
        Show(c.shown ? 1 : 0);
        const auto ofPathOne = std::count_if(localScores.begin(), localScores.end(),
                                             [](const Scores& r) { return r.GameMode == 0; });
        EXPECT_EQ(static_cast<size_t>(ofPathOne), c.left) << c.oldestAreBest << c.shown;
        EXPECT_EQ(localScores.back().Name, "other path");
    }
}

TEST_F(ScoreTableTest, EmptySelectionDrawsTheBackdropAndSeparatorOnly) {
    AddOlder(10, "elsewhere", 1);
    Show();
    const auto rects = Draws(DrawKind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, kPanelX + 7);
    EXPECT_EQ(rects[0].y, kBottom - 583);
    EXPECT_FLOAT_EQ(rects[0].alpha, 0.6f);
    const auto lines = Draws(DrawKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].blue, 80);
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(Draws(DrawKind::Image).empty());
}

TEST_F(ScoreTableTest, ScoresOfZeroLieOnTheBaseline) {
    AddOlder(0);
    AddOlder(0);
    Show();
    const auto dots = Draws(DrawKind::Image);
    ASSERT_EQ(dots.size(), 2u);
    for (const auto& dot : dots) {
        EXPECT_EQ(dot.frame, 7);
        EXPECT_EQ(dot.handle, iconsSmooth);
        EXPECT_EQ(std::make_tuple(dot.red, dot.green, dot.blue), std::make_tuple(255, 255, 80));
        EXPECT_FLOAT_EQ(dot.y, kBottom);  // top edge at B - 8, so centred on B
    }
}

// Scores from a hand-edited file reach the graph as they stand; the fuzzer
// found -10^18 under a top score of 1 (every score negative) converting a
// real far outside the 64-bit range back to an integer.
TEST(ScoreGraph, PointHeightsStayInRangeForAnyScore) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    const struct {
        int64_t score, top;
        int height;
    } cases[] = {
        {0, 1, 0},           {75, 150, 75},        {150, 150, 150},         {kMost, kMost, 150},
        {-999999999999999999, 1, -100000},         {kLeast, 1, -100000},    {kMost, 1, 100000},
        {kLeast, kMost, -150}, {5, 0, 750},        {-3, -7, -450},
    };
    for (const auto& c : cases) EXPECT_EQ(GraphHeight(c.score, c.top), c.height) << c.score << " / " << c.top;
}

TEST_F(ScoreTableTest, PinnedRowOpensTheDetailBox) {
    const std::string longName = "Abcdefghijklmnopqrstuvwxyz1234";
    AddOlder(777, longName);
    localScores.front().Timestamp = TimestampOf(2012, 2, 13, 14, 5, 9);
    localScores.front().Best[30] = 1;
    localScores.front().Badges = 5;
    markIndex = 1001;
    Show();
    ASSERT_EQ(selectedRecord, &localScores.front());
    const auto texts = Texts();
    const auto has = [&texts](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has(longName.substr(0, 24)));
    EXPECT_TRUE(has("000000000777"));
    EXPECT_TRUE(has(longName));
    EXPECT_TRUE(has("777"));
    EXPECT_TRUE(has("Complete!"));
    EXPECT_TRUE(has("13-02-2012, 14:05:09"));
    std::vector<int> badgeFrames;
    for (const auto& d : Draws(DrawKind::Image)) {
        if (d.handle == badgeImage) {
            badgeFrames.push_back(d.frame);
            EXPECT_FLOAT_EQ(d.scaleX, 0.28f);
        }
    }
    EXPECT_EQ(badgeFrames, (std::vector<int>{0, 2}));
}

TEST_F(ScoreTableTest, PointerOverAColumnSelectsAndAClickPinsIt) {
    AddOlder(10, "first");
    AddOlder(20, "second");
    // The second column is 18 units left of the newest at VW - 24.
    pointerX = 1280 - 24 - 18;
    pointerY = kBottom - 50;
    Show();
    ASSERT_NE(selectedRecord, nullptr);
    EXPECT_EQ(selectedRecord->Name, "second");
    EXPECT_EQ(markIndex, 0);

    platform::harness::SetMouseButton(1, true);
    Show();
    EXPECT_EQ(markIndex, 2);
    platform::harness::SetMouseButton(1, false);

    // Pinned: still shown with the pointer elsewhere.
    pointerX = 10;
    Show();
    ASSERT_NE(selectedRecord, nullptr);
    EXPECT_EQ(selectedRecord->Name, "second");
}

TEST_F(ScoreTableTest, TrimmedRecordIsNeverLeftSelected) {
    for (int i = 0; i < 60; ++i) AddOlder(1000 - i);
    markIndex = 55;  // pins a record that is trimmed in the same call
    Show();
    EXPECT_EQ(localScores.size(), 50u);
    EXPECT_EQ(selectedRecord, nullptr);
}

// Drawing only draws, however often: the outlived games go when the title
// screen trims after its drawing.
TEST_F(ScoreTableTest, DrawingKeepsEveryRecordAndTrimmingDropsTheOutlived) {
    for (int i = 0; i < 60; ++i) AddOlder(1000 - i);
    DrawScoreTable(localScores, kPanelX, kPanelW, 0, 0, 0, 1);
    DrawScoreTable(localScores, kPanelX, kPanelW, 0, 0, 0, 1);
    EXPECT_EQ(localScores.size(), 60u);
    TrimOldGames(localScores, 0, 0, 0);
    ASSERT_EQ(localScores.size(), 50u);
    EXPECT_EQ(localScores.back().Score, 1000 - 49);
}

TEST_F(ScoreTableTest, GraphScrollsWithinItsRange) {
    AddOlder(1);
    pointerX = 1280 - kPanelW - 32 + 10;
    pointerY = kBottom - 20;
    for (int i = 0; i < 200; ++i) Show();
    EXPECT_EQ(graphScroll, 1000);
    pointerX = 1280 - 10;
    Show();
    EXPECT_EQ(graphScroll, 992);
}

}  // namespace

// ---- Marks of kept replays ------------------------------------------------------

TEST(ReplayMarkPlace, APointFindsTheRowWhoseMarkHoldsIt) {
    // The marks stand left of the panel, one per row of 17 units from B - 579.
    const PanelPlace at{940, 335, 1280, 950};
    const struct {
        float x, y;
        int row;
    } cases[] = {
        {930, 950 - 579 + 8, 1},        {924, 950 - 579 + 1, 1},  {937.9f, 950 - 579 + 15.9f, 1},
        {930, 950 - 579 + 17 + 8, 2},   {930, 950 - 579 + 17 * 24 + 8, 25},
        {930, 950 - 579 + 0.5f, 0},     // the gap between rows
        {923, 950 - 579 + 8, 0},        // left of the mark
        {938, 950 - 579 + 8, 0},        // the panel itself
        {950, 950 - 579 + 8, 0},        // on the row's name: that pins, it does not watch
        {930, 950 - 579 + 17 * 25 + 8, 0},  // below the last row
    };
    for (const auto& c : cases) EXPECT_EQ(ReplayMarkRowAt(at, c.x, c.y), c.row) << c.x << "," << c.y;
}

class ReplayMarkTest : public ScoreTableTest {
protected:
    // Marks are dark squares of 14 units left of the panel.
    static std::vector<int> MarkedRowTops() {
        std::vector<int> tops;
        for (const auto& d : Draws(DrawKind::Rect))
            if (d.x == kPanelX - 16 && d.width == 14) tops.push_back(int(d.y));
        return tops;
    }
    static int RowTop(int row) { return kBottom - 579 + 17 * (row - 1) + 1; }
    void SetUp() override {
        ScoreTableTest::SetUp();
        AddOlder(300, "last game");
        AddOlder(500, "best, later");
        AddOlder(500, "best");
        AddOlder(700, "other path", 1);
        keptReplays = {{"best1", 0, 500, false}, {"last", 0, 300, true}};
    }
};

TEST_F(ReplayMarkTest, OnlyRowsWithAKeptReplayAreMarked) {
    Show();
    // Falling score order, the newer of equal scores above: best later, best, last game.
    EXPECT_EQ(MarkedRowTops(), (std::vector<int>{RowTop(2), RowTop(3)}));

    keptReplays.clear();
    platform::ClearRecordedDraws();
    Show();
    EXPECT_TRUE(MarkedRowTops().empty()) << "nothing kept, nothing drawn beside the table";

    keptReplays = {{"best1", 0, 500, false}};
    platform::ClearRecordedDraws();
    Show(1, -1);
    EXPECT_TRUE(MarkedRowTops().empty()) << "the online table is never marked";
}

TEST_F(ReplayMarkTest, APressOnAMarkAsksForItsReplayOnce) {
    const struct {
        const char* what;
        int x, y;
        const char* asked;
    } cases[] = {
        {"the best's mark", kPanelX - 9, RowTop(2) + 6, "best1"},
        {"the last game's mark", kPanelX - 9, RowTop(3) + 6, "last"},
        {"beside the later game of the best's score", kPanelX - 9, RowTop(1) + 6, ""},
        {"on the best's name", kPanelX + 40, RowTop(2) + 6, ""},
    };
    for (const auto& c : cases) {
        pointerX = c.x;
        pointerY = c.y;
        Show();
        EXPECT_EQ(replayAskedFor, "") << c.what << ": pointing alone asks nothing";
        platform::harness::SetMouseButton(1, true);
        Show();
        EXPECT_EQ(replayAskedFor, c.asked) << c.what;
        replayAskedFor.clear();
        Show();
        EXPECT_EQ(replayAskedFor, "") << c.what << ": a held button asks once";
        platform::harness::SetMouseButton(1, false);
        Show();
    }
}

TEST_F(ReplayMarkTest, PointingAtAMarkShowsItsRecord) {
    pointerX = kPanelX - 9;
    pointerY = RowTop(3) + 6;
    Show();
    ASSERT_NE(selectedRecord, nullptr);
    EXPECT_EQ(selectedRecord->Name, "last game");
}
