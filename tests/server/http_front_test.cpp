/*
 * Drives the HTTP front over loopback sockets. Exchange sends raw request text to the running
 * front and returns the raw reply. The tests cover the game's login, submit and table requests;
 * the refusal status for each kind of bad or silent client, with serving going on afterwards; and
 * a per-address request limit. The last test runs the built server program twice against one
 * database and message file. It checks that an account and a score survive the restart and that
 * each run stops with exit status 0.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "http_front.h"
#include "passwords.h"
#include "protocol.h"
#include "scores/scramble.h"
#include "server_fixture.h"
#include "support/loopback_exchange.h"
#include "support/server_process.h"

namespace {

using namespace server_testing;

using loopback::Body;
using loopback::Exchange;
using loopback::GameGet;

using FrontTest = RunningFrontTest;

TEST_F(FrontTest, TheGamesRequestsAreAnswered) {
    Start({});
    const std::string login = Exchange(port, GameGet("/zidedor/login.php?week=290&input=" + LoginPayload("alice", "secret")));
    EXPECT_EQ(login.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(Body(login).rfind("Welcome!|Hello racers\n", 0), 0u);
    const std::string submit = Exchange(
        port, GameGet("/zidedor/scores.php?Week=290&Input=" + SubmissionPayload("alice", "secret", RecordText(42, "Al"))));
    EXPECT_EQ(Body(submit), "OK");
    // A table row begins with score, name and a 0 field, so only that prefix is checked.
    EXPECT_EQ(Body(Exchange(port, GameGet("/zidedor/tables/290/0.txt"))).rfind("42|Al|0|", 0), 0u);
    // Ordinary clients (curl, browsers) end their lines with CR LF and use one slash.
    EXPECT_EQ(Body(Exchange(port, "GET /zidedor/tables/290/0.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"))
                  .rfind("42|Al|0|", 0),
              0u);
}

TEST_F(FrontTest, MalformedAndOversizedRequestsAreRefusedAndServingGoesOn) {
    FrontOptions options;
    // The short read time-out keeps the silent-client case below within a few seconds.
    options.readTimeoutSeconds = 1;
    Start(options);
    const struct {
        const char* what;
        std::string request;
        std::string status;
    } cases[] = {
        {"a head past the limit", "GET /" + std::string(20000, 'a') + " HTTP/1.0\n\n", "HTTP/1.0 431"},
        {"not HTTP", "\x01\x02\x03\n\n", "HTTP/1.1 400"},
        {"an unknown path", GameGet("/etc/passwd"), "HTTP/1.1 404"},
        {"a week that is no number", GameGet("/zidedor/login.php?week=abc&input=00"), "HTTP/1.1 400"},
        {"a payload that does not verify", GameGet("/zidedor/scores.php?Week=290&Input=0011"), "HTTP/1.1 400"},
        {"a body past the limit",
         "POST //zidedor/login.php HTTP/1.0\nContent-Length: 100000\n\n" + std::string(100000, 'x'), "HTTP/1.1 413"},
    };
    // Only the status prefix, as long as the expected text, is compared, so reply bodies and
    // headers don't matter.
    for (const auto& c : cases) {
        EXPECT_EQ(Exchange(port, c.request).substr(0, c.status.size()), c.status) << c.what;
    }
    // A client that starts a request and goes quiet is let go after the read time-out.
    const auto before = std::chrono::steady_clock::now();
    // The request stops partway through its path with no line end, so the front waits for more of
    // the head until its time-out.
    EXPECT_EQ(Exchange(port, "GET //zidedor/tab", 4000).substr(0, 12), "HTTP/1.0 408");
    // Under 3 s shows that the front ended the exchange close to its 1 s time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
    // After every refusal above, an ordinary request is still served.
    EXPECT_EQ(Exchange(port, GameGet("/zidedor/tables/290/0.txt")).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(FrontTest, AFloodFromOneAddressIsSlowedDown) {
    FrontOptions options;
    options.requestsPerSecond = 1;
    options.burst = 3;
    Start(options);
    int refused = 0;
    for (int i = 0; i < 10; ++i) {
        const std::string reply = Exchange(port, GameGet("/zidedor/tables/290/0.txt"));
        if (reply.rfind("HTTP/1.1 429", 0) == 0) ++refused;
    }
    // With a burst of 3 and 1 request per second, ten quick requests should get about three
    // through, plus one from refill during the loop. That leaves at least 10 - 3 - 1 = 6 refused.
    EXPECT_GE(refused, 6);
    // 1.1 s gives back at least one request's allowance, so the next one passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(Exchange(port, GameGet("/zidedor/tables/290/0.txt")).rfind("HTTP/1.1 200", 0), 0u);
}

// ---- The program itself ------------------------------------------------------

TEST(ServerProgramTest, RegistersKeepsScoresAcrossARestartAndStopsOnSigterm) {
    ASSERT_TRUE(StartPasswordHashing());
    // Builds the scramble key the game's payloads are scrambled with, for the payload helpers that
    // follow.
    BuildGameScrambleKey();
    TempDir dir;
    TestDatabase database(dir.path());
    // Both processes get the same database address and message file, so the second run reads what
    // the first one wrote.
    const std::string db = database.address(), motd = (dir.path() / "motd.txt").string();
    std::ofstream(motd) << "Race on!\n";
    {
        testing_support::ServerProcess server(HERON_SCORE_SERVER, db, motd);
        ASSERT_GT(server.port(), 0);
        EXPECT_EQ(Body(Exchange(server.port(), GameGet("/zidedor/login.php?week=290&input=" + LoginPayload("alice", "secret")))),
                  "Welcome!|Race on!\n-+-");
        EXPECT_EQ(Body(Exchange(server.port(), GameGet("/zidedor/login.php?week=290&input=" + LoginPayload("alice", "nope")))),
                  "WRONG PASSWORD");
        EXPECT_EQ(Body(Exchange(server.port(), GameGet("/zidedor/scores.php?Week=290&Input=" +
                                                         SubmissionPayload("alice", "secret", RecordText(31337, "Al"))))),
                  "OK");
        // The process is stopped inside this scope, before the second one starts on the same
        // database.
        EXPECT_EQ(server.Stop(), 0);
    }
    testing_support::ServerProcess again(HERON_SCORE_SERVER, db, motd);
    ASSERT_GT(again.port(), 0);
    EXPECT_EQ(Body(Exchange(again.port(), GameGet("/zidedor/login.php?week=290&input=" + LoginPayload("alice", "secret")))),
              "Password Correct|Race on!\n-+-");
    EXPECT_EQ(Body(Exchange(again.port(), GameGet("/zidedor/tables/290/0.txt"))).rfind("31337|Al|", 0), 0u);
    EXPECT_EQ(again.Stop(), 0);
}

}  // namespace
