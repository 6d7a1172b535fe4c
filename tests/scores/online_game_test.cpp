// The title screen with a score server named: log in through the form, then
// the fetch and the submission, against the real server program.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/settings_panel.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/testing/harness.h"
#include "program/title_screen.h"
#include "scores/http_client.h"
#include "scores/online.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "shell/clock.h"
#include "shell/command_line.h"
#include "shell/identity.h"
#include "shell/plugged_game.h"
#include "shell/settings.h"
#include "support/server_process.h"
#include "support/temp_folder.h"

namespace {

using platform::harness::SetMouseButton;
using platform::harness::SetPointer;

// The panel after its slide-in on an 800-wide display: 415 wide at 1280 - 420.
constexpr int kPanelLeft = 860, kVirtualHeight = 960;

class OnlineGameTest : public testing::Test {
protected:
    void SetUp() override {
        platform::harness::Reset();
        platform::harness::UseManualClock(100000);
        ASSERT_TRUE(platform::InitPlatform());
        ASSERT_TRUE(platform::OpenDisplay(800, 600, 0, 60));
        platform::SetVirtualResolution(1280, 960);
        displayWidth = 800;
        displayHeight = 600;
        virtualWidth = 1280;
        virtualHeight = 960;
        ResetSettings();
        ResetControls();
        ResetScores();
        ResetScoreTable();
        ResetOnline();
        ResetFrameState();
        ResetDrawHelpers();
        ResetTitleState();
        BuildScrambleKey();
        lastFrameMs = ClockMs();
        panelSlide = -1000;
        PluggedGame standIn;
        standIn.play = [this] { ++games; };
        PlugInGame(standIn);
        std::ofstream(folder.path() / "motd.txt") << "Fly high\n";
        server.emplace(HERON_SCORE_SERVER, (folder.path() / "scores.db").string(),
                       (folder.path() / "motd.txt").string());
        ASSERT_GT(server->port(), 0);
    }
    void TearDown() override {
        server.reset();
        PlugInGame({});
        onlineEnabled = 0;
        ResetOnline();
        ResetScores();
        ResetScoreTable();
        platform::CloseDisplay();
        platform::harness::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) TitleFrame();
    }
    static void Click(int x, int y) {
        SetPointer(float(x), float(y));
        Frames(1);
        SetMouseButton(1, true);
        Frames(1);
        SetMouseButton(1, false);
        Frames(1);
    }
    static void Type(const std::string& text) {
        for (char c : text) {
            platform::harness::TypeText(std::string(1, c));
            Frames(1);
        }
    }
    std::string Table(int number) {
        Thttp http;
        std::string reply;
        if (http.Open("127.0.0.1", 1, server->port())) reply = http.Get("/zidedor/tables/290/" + std::to_string(number) + ".txt");
        return ReplyBody(reply);
    }

    int games = 0;
    testing_support::TempFolder folder;
    std::optional<testing_support::ServerProcess> server;
};

TEST_F(OnlineGameTest, LogsInFetchesAndSubmitsTheLocalBest) {
    const std::string option = "127.0.0.1:" + std::to_string(server->port());
    const char* argv[] = {"OneHeronWren", "--score-server", option.c_str()};
    std::string error;
    ASSERT_TRUE(ReadCommandLine(3, argv, error)) << error;
    ASSERT_EQ(onlineEnabled, 1);

    Scores best;
    best.Score = 4242;
    best.Name = "Tester";
    best.Timestamp = 63900000000;
    localScores.push_back(best);

    Frames(40);  // the panel slides in
    platform::harness::SetKey(key::Digit2, true);  // key 2: the Online tab
    Frames(1);
    platform::harness::SetKey(key::Digit2, false);
    Frames(1);
    ASSERT_EQ(titleState.tab, 1);

    Click(kPanelLeft + 40, kVirtualHeight - 110);  // the name field
    Type("tester");
    Click(kPanelLeft + 40, kVirtualHeight - 50);  // the password field
    Type("secret1");
    platform::harness::SetKey(key::Enter, true);  // Enter leaves the field and must not start a game
    Frames(3);
    EXPECT_EQ(activeField, kNoActiveField);
    platform::harness::SetKey(key::Enter, false);
    Frames(3);
    EXPECT_EQ(games, 0);
    EXPECT_EQ(loginName, "tester");
    EXPECT_EQ(loginPassword, "secret1");
    Click(kPanelLeft + 80, kVirtualHeight - 20);  // Login
    ASSERT_EQ(loggedIn, 1);
    EXPECT_EQ(motdCount, 1);
    EXPECT_EQ(motdLines[1], "Fly high");

    // The login asked for a refresh: purge, then fetch with the submission.
    Frames(3);
    EXPECT_EQ(refreshState, kRefreshIdle);
    EXPECT_EQ(Table(0).rfind("4242|Tester|0|63900000000|0|0|0|0\n", 0), 0u);

    // "Refresh Scores" brings the record into the online table.
    Click(kPanelLeft + 200, 135);
    Frames(2);
    ASSERT_EQ(onlineScores.size(), 1u);
    EXPECT_EQ(onlineScores.front().Score, 4242);
    EXPECT_EQ(onlineScores.front().GameMode, -1);
    EXPECT_EQ(games, 0);  // no click or key of the form started a game
}

// What the form lets through, the server takes; what a player typed as a
// name after a game comes back from the table as it was meant.
TEST_F(OnlineGameTest, TheServerTakesWhatTheGameSends) {
    scoreServerHost = "127.0.0.1";
    scoreServerPort = server->port();
    const struct {
        std::string name, password;
    } logins[] = {
        {"four", "pass"},
        {std::string(24, 'n'), std::string(64, 'p')},
        {"Ren\xE9" "e", "p\x90ss"},
        {"  padded  ", "pass word "},
        {"c*t?", "pa:s"},  // cleaned to c_t_ and pa_s
    };
    for (const auto& c : logins) {
        ResetOnline();
        loginName = c.name;
        loginPassword = c.password;
        EXPECT_TRUE(TryLogin()) << c.name;
    }
    EXPECT_EQ(loginName, "c_t_");

    const struct {
        std::string typed, read;
    } names[] = {
        {"x<Head>y", "x(Head)y"},
        {"", "c_t_"},
        {std::string(40, 'w'), std::string(32, 'w')},
        {"Al\x85" "ex", "Alex"},
    };
    int mode = 0;
    for (const auto& c : names) {
        Scores best;
        best.Score = 100;
        best.Name = c.typed;
        best.Timestamp = 63900000000;
        best.GameMode = currentGameMode = mode++;  // one table per case
        localBest = best;
        submittedCount = 0;  // as each refresh starts
        FetchAndSubmit();    // an empty table: the local best is sent
        onlineScores.clear();
        FetchAndSubmit();
        ASSERT_EQ(onlineScores.size(), 1u) << c.typed << ": " << Table(currentGameMode);
        EXPECT_EQ(onlineScores.front().Name, c.read) << c.typed;
    }
    currentGameMode = 0;
    localBest.reset();
}

}  // namespace
