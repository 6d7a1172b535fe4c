/*
 * Tests the online score service and its tab. OnlineServiceTest points scoreServerHost and
 * scoreServerPort at a LoopbackHttp peer whose handler answers by request path (tables, login,
 * scores.php, replay.php). It then calls TryLogin, FetchAndSubmit, ResendReplayWhenDue and the
 * readers, and checks the shared state they leave, such as loggedIn, refreshState, motdLines,
 * onlineScores and submittedCount, and the requests the peer saw. That state outlives each test,
 * so SetUp and TearDown reset it. OnlineTabTest draws the tab through the recorder with mouse and
 * key input. It shows that drawing alone sends nothing, and that the login, the purge and the
 * fetch happen in the frame functions, in that order.
 */
#include "scores/online.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "display/display_setup.h"
#include "display/notifications.h"
#include "platform/key_codes.h"
#include "platform/testing/draw_recorder.h"
#include "scores/http_client.h"
#include "scores/score_table.h"
#include "scores/scramble.h"
#include "screen_fixture.h"
#include "shell/identity.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/testing/harness.h"
#include "replays/replay.h"
#include "replays/replay_keeping.h"
#include "support/loopback_http.h"
#include "support/temp_folder.h"

namespace {

using testing_support::LoopbackHttp;

// Wraps a body in a minimal 200 reply with CRLF line ends. The client turns those into "\n", and
// ReplyBody then finds the body after the blank line.
std::string Http(const std::string& body) { return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body; }

// n record pairs with scores from top down by 10; mode as the server writes it.
std::string TableBody(int n, int64_t top, int mode = 0) {
    std::string body;
    for (int k = 0; k < n; ++k) {
        if (k > 0) body += "\n";
        body += std::to_string(top - 10 * k) + "|Name" + std::to_string(k) + "|0|" + std::to_string(1000 + k) + "|0|" +
                std::to_string(mode) + "|0|0\n1|2|3";
    }
    return body;
}

// Counts the requests that contain part; a request counts once however often part appears in it.
int Count(const std::vector<std::string>& requests, const std::string& part) {
    int n = 0;
    for (const auto& r : requests) n += r.find(part) != std::string::npos;
    return n;
}

class OnlineServiceTest : public testing::Test {
protected:
    void SetUp() override {
        // The scramble key is built before anything else, since the login and submission payloads
        // are scrambled with it.
        BuildScrambleKey();
        ResetScores();
        ResetOnline();
        ResetScoreTable();
        loginName = "alice";
        loginPassword = "secret";
    }
    void TearDown() override {
        ResetOnline();
        ResetScores();
        ResetScoreTable();
        scoreServerHost.clear();
        // Puts back the host and port values the tests replace.
        scoreServerPort = 80;
    }
    void UseServer(const LoopbackHttp& server) {
        scoreServerHost = "127.0.0.1";
        scoreServerPort = server.port();
    }
    static void SetLocalBest(int64_t score) {
        Scores best;
        best.Score = score;
        best.Name = "Al";
        // The name "Al" and the timestamp 77 reappear in the expected submission text.
        best.Timestamp = 77;
        localBest = best;
    }
};

TEST_F(OnlineServiceTest, ReplyBodyIsTheTextBetweenTheFirstTwoBlankLines) {
    const struct {
        std::string reply, body;
    } cases[] = {
        {"HTTP/1.0 200 OK\nA: b\n\nline1\nline2", "line1\nline2"},
        {"head\n\nbody\n\nhidden\n\nagain", "bodyagain"},
        {"no blank line", ""},
        {"", ""},
        {"head\n\n", ""},
    };
    // A reply with no blank line, or with nothing after it, gives the empty body.
    for (const auto& c : cases) EXPECT_EQ(ReplyBody(c.reply), c.body) << c.reply;
}

TEST_F(OnlineServiceTest, TheMessageOfTheDayEndsAtItsMark) {
    // The message is the text after the first '|'. A "-+-" line ends it, so "Fourth" is not kept
    // and motdCount is 2. Lines are stored from index 1.
    ReadMessageOfTheDay("Welcome!|Hello\nSecond line\n-+-\nFourth");
    EXPECT_EQ(motdCount, 2);
    EXPECT_EQ(motdLines[1], "Hello");
    EXPECT_EQ(motdLines[2], "Second line");

    // Without the mark: up to 19 lines are kept, the rest read and dropped.
    std::string body = "Password Correct|";
    for (int k = 1; k <= 25; ++k) body += "  line " + std::to_string(k) + "  \n";
    ReadMessageOfTheDay(body);
    EXPECT_EQ(motdCount, 19);
    EXPECT_EQ(motdLines[19], "line 19");
}

TEST_F(OnlineServiceTest, TheMessageOfTheDayStopsAtEitherEnd) {
    const struct {
        const char* what;
        std::string body;
        std::vector<std::string> lines;
    } cases[] = {
        {"the end mark", "Welcome!|One\n-+-\nHidden", {"One"}},
        {"an empty line", "Welcome!|One\n\nHidden\n-+-", {"One"}},
        {"a line of spaces is kept, trimmed", "Welcome!|One\n \nThree\n-+-", {"One", "", "Three"}},
        {"an end mark with spaces is a line", "Welcome!|One\n -+- \nThree\n-+-", {"One", "-+-", "Three"}},
        {"nothing after the bar", "Welcome!|", {}},
    };
    // An empty line ends the message like the mark does. A line of spaces is kept as an empty
    // line, and " -+- " is stored as the text "-+-". So both end checks look at the line as
    // received, before it is trimmed.
    for (const auto& c : cases) {
        ReadMessageOfTheDay(c.body);
        ASSERT_EQ(motdCount, int(c.lines.size())) << c.what;
        for (size_t k = 0; k < c.lines.size(); ++k) EXPECT_EQ(motdLines[k + 1], c.lines[k]) << c.what;
    }
}

TEST_F(OnlineServiceTest, AHugeMessageIsReadNoFurtherThanItsNineteenthLine) {
    // A broken or hostile server: short lines up to the client's size cap.
    std::string body = "Welcome!|";
    while (body.size() + 2 <= Thttp::kMaxReplyBytes) body += "a\n";
    // ReadMessageOfTheDay returns the number of lines kept. About kMaxReplyBytes/2 lines are
    // offered and 19 come back.
    EXPECT_EQ(ReadMessageOfTheDay(body), 19);
    EXPECT_EQ(motdCount, 19);
    EXPECT_EQ(motdLines[19], "a");
}

TEST_F(OnlineServiceTest, OnlyTheTwoGreetingsCountAsALogin) {
    const struct {
        std::string answer;
        bool success;
    } cases[] = {
        {"Welcome!|Hi\n-+-", true},   {"Password Correct|Hi\n-+-", true}, {"Welcome!", true},
        {"Password Correc|Hi", false}, {"Welcome|Hi", false},              {"welcome!|Hi", false},
        {" Welcome!|Hi", false},       {"", false},
    };
    // A login counts only if the reply begins with one of the two greetings exactly. A shortened
    // greeting, another case, a leading space or an empty reply fails. Each case gets a new peer
    // and a reset state.
    for (const auto& c : cases) {
        LoopbackHttp server([&c](const std::string&) { return Http(c.answer); });
        UseServer(server);
        ResetOnline();
        EXPECT_EQ(TryLogin(), c.success) << c.answer;
        EXPECT_EQ(loggedIn, c.success ? 1 : 0) << c.answer;
    }
}

TEST_F(OnlineServiceTest, LoginSendsTheScrambledNameAndChecksTheAnswer) {
    std::string answer = "Welcome!|Hi there\n-+-";
    LoopbackHttp server([&answer](const std::string&) { return Http(answer); });
    UseServer(server);
    loginName = "a*b?c";  // cleaned before it is sent
    EXPECT_TRUE(TryLogin());
    // Each '*' and '?' becomes '_', and loginName itself is rewritten, not only the copy that is
    // sent.
    EXPECT_EQ(loginName, "a_b_c");
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(loginFailed, 0);
    // A successful login asks for a refresh, starting with the purge.
    EXPECT_EQ(refreshState, kRefreshPurgeDue);
    EXPECT_EQ(motdCount, 1);

    const std::string request = server.requests().at(0);
    // The path is sent with a doubled slash. The scrambled payload runs up to the space before the
    // protocol word.
    const std::string prefix = "GET //zidedor/login.php?week=290&input=";
    ASSERT_EQ(request.rfind(prefix, 0), 0u);
    const std::string payload = request.substr(prefix.size(), request.find(' ', prefix.size()) - prefix.size());
    // The payload has two layers. The outer unscramble gives the name and '|', followed by the
    // credentials scrambled again with storedKey, which unscramble to "name|password".
    const std::string outer = Unscramble(payload);
    ASSERT_EQ(outer.rfind("a_b_c|", 0), 0u);
    EXPECT_EQ(Unscramble(outer.substr(6), storedKey), "a_b_c|secret");

    ResetOnline();
    // A reply with no greeting fails the login and sets loginFailed.
    answer = "WRONG PASSWORD";
    EXPECT_FALSE(TryLogin());
    EXPECT_EQ(loggedIn, 0);
    EXPECT_EQ(loginFailed, 1);
}

TEST_F(OnlineServiceTest, AThreeCharacterNameSendsNothing) {
    LoopbackHttp server([](const std::string&) { return Http("Welcome!|-+-"); });
    UseServer(server);
    // Three characters is below the minimum name length, so nothing goes out. TryLogin fails
    // without a request, and SubmitScore answers "WRONG PASSWORD" without contacting the peer.
    loginName = "abc";
    EXPECT_FALSE(TryLogin());
    EXPECT_EQ(loginFailed, 1);
    EXPECT_EQ(SubmitScore(SubmissionPayload()), "WRONG PASSWORD");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(OnlineServiceTest, SubmissionCarriesTheLocalBestsRecord) {
    SetLocalBest(5000);
    // Best is indexed from 1. Slot 1 holds 7, slot 30 holds 1, and slots 2 to 29 stay 0; all 30
    // end the record.
    localBest->Best[1] = 7;
    localBest->Best[30] = 1;
    const std::string outer = Unscramble(SubmissionPayload());
    const std::string credentials = Scramble("alice|secret", storedKey);
    // After the name and the scrambled credentials come the record's eight fields in the table's
    // order, then the constant field shown, then the 30 bests.
    EXPECT_EQ(outer, "alice|" + credentials + "|5000|Al|0|77|0|0|0|0|;]*-\xA3?O27pO8%|7" +
                         [] {
                             std::string s;
                             for (int k = 2; k <= 29; ++k) s += "|0";
                             return s;
                         }() + "|1");
}

TEST_F(OnlineServiceTest, SubmissionRulesOfOneRefresh) {
    const struct {
        const char* what;
        std::string table;
        int64_t localBest;
        int submissions;
    } cases[] = {
        {"3 pairs above the best: the table has room", TableBody(3, 1000), 10, 1},
        {"30 pairs above the best: nothing", TableBody(30, 1000), 10, 0},
        {"the best reaches entry 5 of 30: once", TableBody(30, 1000), 965, 1},
        {"the best beats them all: once", TableBody(30, 1000), 5000, 1},
        {"a page instead of a table", "<html><head></head></html>", 10, 1},
        {"an empty table", "", 10, 1},
    };
    // The best is sent when the table holds fewer than 30 pairs, or when the best ranks within
    // them. With 30 pairs of 1000, 990, …, 965 falls between 970 and 960 and takes entry 5. A page
    // or an empty table reads as no entries, so the best is sent.
    for (const auto& c : cases) {
        LoopbackHttp server([&c](const std::string& request) {
            return Http(request.find("tables/290/0.txt") != std::string::npos ? c.table : "OK");
        });
        UseServer(server);
        ResetOnline();
        SetLocalBest(c.localBest);
        // Starts at the fetch step, skipping the purge.
        refreshState = kRefreshFetchDue;
        FetchAndSubmit();
        EXPECT_EQ(refreshState, kRefreshDone) << c.what;
        EXPECT_EQ(Count(server.requests(), "scores.php?Week=290&Input="), c.submissions) << c.what;
        // submittedCount moves with the number of score posts actually made.
        EXPECT_EQ(submittedCount, c.submissions) << c.what;
    }
}

// A kept best game of path 1 that reached score: the game sends its bytes as they are.
Replay KeptBestOf(int32_t score) {
    // Only the score differs between the uses of this replay; its encoded file is what the peer
    // must receive byte for byte.
    Replay best;
    best.game = "Any";
    best.conditions = {{"path", "0"}};
    best.frames.assign(500, 3);
    best.score = score;
    return best;
}

TEST_F(OnlineServiceTest, TheBestReplayGoesWithTheSubmissionWhenItIsThatRecordsGame) {
    Replay best = KeptBestOf(5000);
    const std::string bytes = EncodeReplay(best);
    std::string damaged = bytes;
    // A single flipped bit in the middle of the file must be enough to stop the replay post.
    damaged[damaged.size() / 2] ^= 1;
    // Changing the score after encoding gives a second, well-formed file whose score no longer
    // matches the record's 5000.
    best.score = 4000;
    const struct {
        const char* what;
        std::string kept;  // the best replay file of path 1; "" for none
        int posts;
    } cases[] = {
        {"no kept replay", "", 0},
        {"the kept replay reached the record's score", bytes, 1},
        {"the kept replay reached another score", EncodeReplay(best), 0},
        {"the kept replay is damaged", damaged, 0},
    };
    for (const auto& c : cases) {
        testing_support::TempFolder folder;
        if (!c.kept.empty()) {
            ASSERT_TRUE(platform::WriteFileAtomic(BestReplayFile(0), c.kept));
        }
        LoopbackHttp server([](const std::string& request) {
            return Http(request.find("tables/290/0.txt") != std::string::npos ? "" : "OK");
        });
        UseServer(server);
        ResetOnline();
        SetLocalBest(5000);
        FetchAndSubmit();
        const auto requests = server.requests();
        // The replay post carries the same payload as the score submission in its query.
        EXPECT_EQ(Count(requests, "POST //zidedor/replay.php?Week=290&Input=" + SubmissionPayload() + " "), c.posts)
            << c.what;
        for (const auto& r : requests) {
            if (r.find("replay.php") == std::string::npos) continue;
            EXPECT_NE(r.find("Content-Length: " + std::to_string(bytes.size()) + "\n"), std::string::npos);
            // The body is the kept file unchanged, and Content-Length is its size.
            EXPECT_EQ(r.substr(r.find("\n\n") + 2, bytes.size()), bytes) << "the file as it is, as the body";
        }
        // The record itself goes once, whether or not a replay follows it.
        EXPECT_EQ(Count(requests, "scores.php?Week=290&Input="), 1) << c.what;
    }
}

TEST_F(OnlineServiceTest, AReplayTheServerWasTooBusyForIsSentAgainLaterAndARefusalIsTold) {
    const Replay best = KeptBestOf(5000);
    testing_support::TempFolder folder;
    ASSERT_TRUE(platform::WriteFileAtomic(BestReplayFile(0), EncodeReplay(best)));
    // With a manual clock, only AdvanceClock moves the time the resend waits are measured by.
    platform::harness::UseManualClock(1000);
    const struct {
        const char* what;
        std::vector<std::string> answers;  // to the replay's posts, in turn
        int posts;                         // within ten minutes
        const char* told;                  // part of the last notification; "" for none
    } cases[] = {
        {"taken at once", {"QUEUED"}, 1, ""},
        {"busy, then taken", {"BUSY", "QUEUED"}, 2, "will be sent again"},
        {"busy twice, then taken", {"BUSY", "BUSY", "QUEUED"}, 3, "will be sent again"},
        {"its hour of checks used", {"TOO MANY CHECKS", "QUEUED"}, 2, "will be sent again"},
        {"refused", {"REFUSED: its world was built for 460x960\x01"}, 1,
         "refused your replay: its world was built for 460x960"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        size_t posted = 0;
        std::mutex mutex;
        LoopbackHttp server([&](const std::string& request) {
            if (request.find("replay.php") == std::string::npos)
                return Http(request.find("tables") != std::string::npos ? "" : "OK");
            std::lock_guard lock(mutex);
            // Answers are used in turn, and the last one repeats once they run out. posted is
            // guarded because the handler may run on the peer's own thread.
            const std::string& answer = c.answers[std::min(posted++, c.answers.size() - 1)];
            return Http(answer);
        });
        UseServer(server);
        ResetOnline();
        ResetNotifications();
        loggedIn = 1;
        SetLocalBest(5000);
        FetchAndSubmit();
        // Ten minutes of title frames.
        for (int second = 0; second < 600; ++second) {
            // 600 steps of one second each give ten minutes, with ResendReplayWhenDue called as a
            // title frame would call it.
            platform::harness::AdvanceClock(1000);
            ResendReplayWhenDue();
        }
        EXPECT_EQ(Count(server.requests(), "replay.php"), c.posts);
        // Once the replay is accepted or refused, nothing is left waiting.
        EXPECT_FALSE(ReplayResendPending());
        const std::string told = notifications.empty() ? "" : notifications.back().txt;
        if (*c.told) {
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
        }
        if (std::string(c.what) == "refused") {
            // The control byte at the end of the server's refusal is removed before the text is
            // shown.
            EXPECT_EQ(told.find('\x01'), std::string::npos) << "the server's text is cleaned";
        }
        EXPECT_EQ(Count(server.requests(), "scores.php"), 1) << "the record itself goes once";
    }
    platform::harness::UseRealClock();
}

TEST_F(OnlineServiceTest, TheLoginFormSaysWhenTheServerRefusedForItsOwnReasons) {
    const struct {
        std::string answer;
        std::string shown;
    } cases[] = {
        {"BUSY", "BUSY"},
        {"TOO MANY TRIES", "TOO MANY TRIES"},
        {"TOO MANY NEW NAMES", "TOO MANY NEW NAMES"},
        {"WRONG PASSWORD", ""},
        {"BUSY and more", ""},
    };
    // Only an answer that is exactly one of the three refusal words is shown. "WRONG PASSWORD" or
    // a longer text leaves loginServerRefusal empty.
    for (const auto& c : cases) {
        LoopbackHttp server([&c](const std::string&) { return Http(c.answer); });
        UseServer(server);
        ResetOnline();
        EXPECT_FALSE(TryLogin());
        EXPECT_EQ(loginServerRefusal, c.shown) << c.answer;
    }
}

TEST_F(OnlineServiceTest, TheTableReaderTakesThirtyPairsAndNoPage) {
    // One record pair; each case adds a line after it.
    const std::string pair = "5|Pat|0|1|0|0|0|0\n1";
    const struct {
        const char* what;
        std::string body;
        size_t entries;
    } cases[] = {
        {"31 pairs", TableBody(31, 1000), 30},
        {"a page in capitals", pair + "\n<HEAD>", 0},
        {"a page in small letters", pair + "\nx<head>", 0},
        {"a page in mixed letters", pair + "\n<hEaD>y", 0},
        {"no page: the mark broken", pair + "\n<HEA D>", 1},
    };
    // More than 30 pairs are cut to 30. "<head>" in any case, anywhere in a line, makes the whole
    // reply a page with no entries, while a broken mark does not.
    for (const auto& c : cases) {
        LoopbackHttp server([&c](const std::string& r) { return Http(r.find("tables") != std::string::npos ? c.body : ""); });
        UseServer(server);
        ResetOnline();
        FetchAndSubmit();
        EXPECT_EQ(onlineScores.size(), c.entries) << c.what;
    }
}

TEST_F(OnlineServiceTest, WithoutALocalBestNothingIsSubmitted) {
    LoopbackHttp server([](const std::string&) { return Http(""); });
    UseServer(server);
    // Without a local best, the fetch still runs but no score is posted.
    localBest.reset();
    FetchAndSubmit();
    EXPECT_EQ(Count(server.requests(), "scores.php"), 0);
}

TEST_F(OnlineServiceTest, AServerThatStaysBusyIsTriedSixTimesMoreAtWaitsThatDoubleUpToTenMinutes) {
    testing_support::TempFolder folder;
    ASSERT_TRUE(platform::WriteFileAtomic(BestReplayFile(0), EncodeReplay(KeptBestOf(5000))));
    platform::harness::UseManualClock(1000);
    LoopbackHttp server([](const std::string& request) {
        if (request.find("replay.php") == std::string::npos)
            return Http(request.find("tables") != std::string::npos ? "" : "OK");
        return Http("BUSY");
    });
    UseServer(server);
    ResetOnline();
    ResetNotifications();
    loggedIn = 1;
    SetLocalBest(5000);
    // The first post, at second 0, is answered BUSY and starts the resend waits.
    FetchAndSubmit();
    // The second of each post after the first, over an hour of title frames.
    std::vector<int> resentAt;
    for (int second = 1; second <= 3600; ++second) {
        platform::harness::AdvanceClock(1000);
        const int before = Count(server.requests(), "replay.php");
        ResendReplayWhenDue();
        if (Count(server.requests(), "replay.php") > before) resentAt.push_back(second);
    }
    // The gaps between posts are 30, 60, 120, 240, 480 and 600 seconds: each doubles the last
    // until the cap of 600. After six resends the attempts stop and the player is told the server
    // is still busy.
    EXPECT_EQ(resentAt, (std::vector<int>{30, 90, 210, 450, 930, 1530}));
    EXPECT_FALSE(ReplayResendPending());
    ASSERT_FALSE(notifications.empty());
    EXPECT_NE(notifications.back().txt.find("still busy"), std::string::npos) << notifications.back().txt;
    platform::harness::UseRealClock();
}

TEST_F(OnlineServiceTest, TableEntriesAreReadWithComplementedModes) {
    const std::string body = "123|  Zed  |-5|900|-1|2|3|1\n4|-5|x\n"  // a full pair
                             "junk without fields\nmore junk\n"          // not a record: skipped
                             "77|Short\n"                                // fields and bests missing
                             "\x01\x02|\xFF\xFE\n"                      // binary bests
                             "\x03|\xFF";                               // binary fields
    LoopbackHttp server([&body](const std::string& r) { return Http(r.find("tables") != std::string::npos ? body : ""); });
    UseServer(server);
    currentGameMode = 2;
    FetchAndSubmit();
    // Three records are read; the two lines without fields are skipped.
    ASSERT_EQ(onlineScores.size(), 3u);
    const Scores& zed = *std::find_if(onlineScores.begin(), onlineScores.end(), [](const Scores& s) { return s.Score == 123; });
    EXPECT_EQ(zed.Name, "Zed");
    EXPECT_EQ(zed.Badges, 5);
    EXPECT_EQ(zed.Timestamp, 900);
    EXPECT_EQ(zed.Level, 1);
    // Mode 2 is stored complemented, as -1-2 = -3. The negative Badges and Level fields come back
    // as 5 and 1.
    EXPECT_EQ(zed.GameMode, -3);
    EXPECT_EQ(zed.GameFlags, 3);
    EXPECT_EQ(zed.Quit, 1);
    EXPECT_EQ(zed.Best[1], 4);
    EXPECT_EQ(zed.Best[2], 5);
    // In the bests line, "-5" gives 5, and "x" and the missing slots give 0.
    EXPECT_EQ(zed.Best[3], 0);
    // The fetch asks for table 2, the number for mode 2 with level and flags left at 0.
    EXPECT_EQ(Count(server.requests(), "tables/290/2.txt"), 1);
    // Names stay within 64 bytes, even when read from binary fields.
    for (const Scores& s : onlineScores) EXPECT_LE(s.Name.size(), 64u);
}

TEST_F(OnlineServiceTest, PurgeRemovesOnlyTheCurrentSelection) {
    for (int mode : {0, 1, 1, 2}) {
        Scores s;
        // Modes are stored complemented, as -1-mode, the same form the table reader produces.
        s.GameMode = -1 - mode;
        onlineScores.push_back(s);
    }
    currentGameMode = 1;
    refreshState = kRefreshPurgeDue;
    // Only entries holding -1-currentGameMode, here -2, are removed, and the state moves on to the
    // fetch.
    PurgeCurrentSelection();
    EXPECT_EQ(refreshState, kRefreshFetchDue);
    ASSERT_EQ(onlineScores.size(), 2u);
    for (const Scores& s : onlineScores) EXPECT_NE(s.GameMode, -2);
}

TEST_F(OnlineServiceTest, TheTableNumberMixesModeLevelAndFlags) {
    currentGameMode = 2;
    currentLevel = 3;
    currentGameFlags = 4;
    // The expected number reads as flags 4, level 3 and mode 2, in that order.
    EXPECT_EQ(TableNumber(), 4302);
}

// ---- The tab as drawn -------------------------------------------------------

class OnlineTabTest : public ScoreScreenTest {
protected:
    void SetUp() override {
        ScoreScreenTest::SetUp();
        BuildScrambleKey();
        ResetOnline();
        virtualWidth = 1280;
        virtualHeight = 960;
        // Every named font and family slot gets the fixture's font, so all text is drawn and
        // recorded.
        namedFonts.fill(font);
        for (int slot = 0; slot < int(fontFamilies.size()); ++slot) fontFamilies[size_t(slot)] = font;
    }
    void TearDown() override {
        fontFamilies.fill(0);
        ResetOnline();
        ScoreScreenTest::TearDown();
    }
    static bool HasText(const std::string& text) {
        for (const auto& t : Texts())
            if (t == text) return true;
        return false;
    }
    // The form's buttons are placed from this bottom edge of the virtual screen.
    static constexpr int kVH = 960;
    // One frame of the tab, with the input set since the last one.
    static void Frame() {
        platform::PumpEvents();
        // The tab's own frame handles the form and the login, while After runs the table's frame,
        // where the purge and its step happen.
        OnlineTabFrame(kPanelX, kPanelW);
    }
    static void After() {
        platform::PumpEvents();
        OnlineTableFrame(kPanelX, kPanelW, true);
    }
};

TEST_F(OnlineTabTest, AShortNameShowsWhyAfterTheAttempt) {
    loginName = "abc";
    loginPassword = "secret";
    pointerX = kPanelX + 60;
    pointerY = kVH - 25;  // over Login
    platform::harness::SetMouseButton(1, true);
    Frame();
    // Draws from the pressing frame are cleared, so the reason must appear in the frame after the
    // attempt.
    platform::ClearRecordedDraws();
    platform::harness::SetMouseButton(1, false);
    Frame();
    EXPECT_TRUE(HasText("USERNAME TOO SHORT"));
    EXPECT_EQ(loggedIn, 0);
}

TEST_F(OnlineTabTest, TheFormSaysWhyANameOrPasswordCannotBeSent) {
    LoopbackHttp server([](const std::string&) { return Http("WRONG PASSWORD"); });
    scoreServerHost = "127.0.0.1";
    scoreServerPort = server.port();
    const struct {
        std::string name, password, shown;
        size_t requests;  // sent so far
    } cases[] = {
        {"abc", "secret", "USERNAME TOO SHORT", 0},
        {"  abc  ", "secret", "USERNAME TOO SHORT", 0},  // spaces at the ends do not count
        {std::string(25, 'n'), "secret", "USERNAME TOO LONG", 0},
        {"abcd", "abc", "PASSWORD TOO SHORT", 0},
        {"abcd", std::string(65, 'p'), "PASSWORD TOO LONG", 0},
        {std::string(24, 'n'), std::string(64, 'p'), "WRONG PASSWORD", 1},
        {"abcd", "pass", "WRONG PASSWORD", 2},
    };
    // Length limits: a name of 4 to 24 characters after its ends are trimmed, and a password of 4
    // to 64. A breach is shown by the form and sends nothing. The request count adds up across
    // cases, hence 1 and then 2.
    for (const auto& c : cases) {
        ResetOnline();
        loginName = c.name;
        loginPassword = c.password;
        pointerX = kPanelX + 60;
        pointerY = kVH - 25;  // over Login
        platform::harness::SetMouseButton(1, true);
        Frame();
        platform::harness::SetMouseButton(1, false);
        platform::ClearRecordedDraws();
        Frame();
        EXPECT_TRUE(HasText(c.shown)) << c.name << " / " << c.password;
        EXPECT_EQ(server.requests().size(), c.requests) << c.name << " / " << c.password;
    }
    scoreServerHost.clear();
    scoreServerPort = 80;
}

// Drawing the tab and the table sends nothing and changes no list: the login
// attempt, the purge and the due fetch are the frame's steps, in that order.
TEST_F(OnlineTabTest, DrawingAloneSendsNoRequestAndKeepsTheEntries) {
    LoopbackHttp server([](const std::string&) { return Http("Welcome!|-+-"); });
    scoreServerHost = "127.0.0.1";
    scoreServerPort = server.port();
    loginName = "abcd";
    loginPassword = "pass";
    pointerX = kPanelX + 60;
    pointerY = kVH - 25;  // over Login
    platform::harness::SetMouseButton(1, true);
    platform::PumpEvents();
    // Drawing the tab with the button down neither logs in nor sends anything; only Frame does.
    DrawOnlineTab(kPanelX, kPanelW);
    EXPECT_EQ(loggedIn, 0);
    EXPECT_TRUE(server.requests().empty());
    Frame();
    EXPECT_EQ(loggedIn, 1);
    // refreshState steps 1, 2, 3 through purge due, fetch due and after the fetch.
    EXPECT_EQ(refreshState, 1);

    Scores entry;
    // An entry of the current selection, which the purge must remove.
    entry.GameMode = -1 - currentGameMode;
    onlineScores.push_back(entry);
    DrawOnlineTable(kPanelX, kPanelW, true);
    EXPECT_EQ(refreshState, 1);
    EXPECT_EQ(onlineScores.size(), 1u);
    After();
    EXPECT_EQ(refreshState, 2);
    EXPECT_TRUE(onlineScores.empty());

    DrawOnlineTab(kPanelX, kPanelW);
    EXPECT_EQ(refreshState, 2);
    EXPECT_EQ(Count(server.requests(), "tables/"), 0);
    Frame();
    EXPECT_EQ(refreshState, 3);
    EXPECT_EQ(Count(server.requests(), "tables/"), 1);
    scoreServerHost.clear();
    scoreServerPort = 80;
}

TEST_F(OnlineTabTest, FieldsTakeClicksTypingAndKeys) {
    pointerX = kPanelX + 30;
    pointerY = kVH - 110;  // the name field
    platform::harness::SetMouseButton(1, true);
    Frame();
    platform::harness::SetMouseButton(1, false);
    EXPECT_EQ(activeField, kNameFieldActive);
    // While a field is active, the form holds the keys.
    EXPECT_TRUE(LoginFormHoldsKeys());
    for (char c : std::string("bob*")) {
        platform::harness::TypeText(std::string(1, c));
        Frame();
    }
    // Typing keeps the '*' as typed; CleanLoginFields turns it into '_'.
    CleanLoginFields();
    EXPECT_EQ(loginName, "bob_");

    platform::harness::SetKey(key::Tab, true);  // Tab: to the password field, once
    Frame();
    platform::harness::SetKey(key::Tab, false);
    EXPECT_EQ(activeField, kPasswordFieldActive);
    platform::harness::TypeText("p");
    platform::ClearRecordedDraws();
    Frame();
    EXPECT_EQ(loginPassword, "p");
    Frame();  // a field draws what it held before this frame's typing
    bool starred = false;
    // The password is drawn as stars, "*" or "*_" with the cursor.
    for (const auto& t : Texts()) starred = starred || t == "*" || t == "*_";
    EXPECT_TRUE(starred);

    platform::harness::SetKey(key::Enter, true);  // Enter leaves the field; while it is held no start counts
    Frame();
    After();
    EXPECT_EQ(activeField, kNoActiveField);
    // With Enter still held, the form keeps the keys although no field is active; once Enter is
    // released, it lets them go.
    EXPECT_TRUE(LoginFormHoldsKeys());
    platform::harness::SetKey(key::Enter, false);
    After();
    EXPECT_FALSE(LoginFormHoldsKeys());
}

TEST_F(OnlineTabTest, LoggedInShowsRefreshAndTheMessage) {
    loggedIn = 1;
    motdCount = 3;
    motdLines[1] = "One";
    motdLines[3] = "Three";
    Frame();
    EXPECT_TRUE(HasText("Refresh Scores"));
    EXPECT_TRUE(HasText("One"));
    EXPECT_TRUE(HasText("Three"));
    EXPECT_FALSE(HasText("Login"));

    pointerX = kPanelX + 100;
    // Refresh Scores sits near the top of the panel, at y 130.
    pointerY = 130;  // over "Refresh Scores"
    platform::harness::SetMouseButton(1, true);
    Frame();
    // The click asks for the purge first; After then purges and moves on to the fetch.
    EXPECT_EQ(refreshState, kRefreshPurgeDue);
    After();
    EXPECT_EQ(refreshState, kRefreshFetchDue);  // purged at the end of the frame
}

}  // namespace
