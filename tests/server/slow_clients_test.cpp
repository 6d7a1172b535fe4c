// Clients that hold connections without finishing a request, or without
// taking their answer, from one address; a player at another address
// (127.0.0.2: all of 127/8 is loopback) must still be answered at once, and
// what the server keeps open must stay bounded. Real sockets throughout.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "http_front.h"
#include "request_bytes.h"
#include "server_fixture.h"
#include "support/loopback_exchange.h"

namespace {

using namespace server_testing;
using Clock = std::chrono::steady_clock;

const char* const kAttacker = "127.0.0.1";
const char* const kPlayer = "127.0.0.2";

using loopback::ConnectFrom;
using loopback::ExchangeFrom;
using loopback::ReadAll;

// True when the server has ended the connection (an end of stream or a reset), looking without waiting.
bool EndedByServer(int fd) {
    char byte;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

int CountEnded(const std::vector<int>& fds) {
    int ended = 0;
    for (int fd : fds) ended += EndedByServer(fd) ? 1 : 0;
    return ended;
}

// True once the server has closed its end for good, within waitMs: a byte sent then is refused.
bool LetGo(int fd, int waitMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    while (Clock::now() < until) {
        if (::send(fd, "z", 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

size_t OpenFiles() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    long value = 0;
    while (status >> word)
        if (word == "VmRSS:" && status >> value) break;
    return value;
}

const std::string kTableRead = loopback::GameGet("/zidedor/tables/290/0.txt");

bool Answered(const std::string& reply) { return reply.rfind("HTTP/1.1 200", 0) == 0; }

class SlowClientTest : public RunningFrontTest {
protected:
    void TearDown() override {
        stopDripping = true;
        if (dripping.joinable()) dripping.join();
        for (int fd : held) ::close(fd);
        RunningFrontTest::TearDown();
    }
    // Connections from the attacker's address, each sent `opening` and then held.
    void Hold(int count, const std::string& opening) {
        for (int i = 0; i < count; ++i) {
            const int fd = ConnectFrom(port, kAttacker);
            ASSERT_GE(fd, 0);
            ::send(fd, opening.data(), opening.size(), MSG_NOSIGNAL);
            held.push_back(fd);
        }
    }
    // One more byte of `bytes` every `everyMs` to each of these connections, until the test ends.
    void Drip(std::vector<int> fds, std::string bytes, int everyMs = 100) {
        dripping = std::thread([this, fds = std::move(fds), bytes = std::move(bytes), everyMs] {
            for (size_t at = 0; !stopDripping; at = (at + 1) % bytes.size()) {
                for (int fd : fds) ::send(fd, &bytes[at], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
            }
        });
    }
    // The player's table read: the reply, and how long it took.
    std::pair<std::string, double> PlayerReadsTable() {
        const auto before = Clock::now();
        std::string reply = ExchangeFrom(port, kPlayer, kTableRead);
        return {std::move(reply), std::chrono::duration<double>(Clock::now() - before).count()};
    }

    std::thread dripping;
    std::atomic<bool> stopDripping{false};
    std::vector<int> held;
};

TEST(RequestBytesTest, AWholeRequestIsSeenHoweverTheBytesArrive) {
    const std::string gameHead = "GET //zidedor/tables/290/0.txt HTTP/1.0\nHost: h\n\n";
    const std::string form = "a=1&b=22";
    const std::string formHead = "POST /x HTTP/1.0\r\nContent-length: 8\r\n\r\n";
    // A replay's body may be longer than any other, on its own route only.
    const std::string replay(40000, 'r');
    const std::string replayHead =
        "POST //zidedor/replay.php?Week=290&Input=00 HTTP/1.0\r\nContent-Length: 40000\r\n\r\n";
    const std::string otherHead = "POST //zidedor/scores.php?x=/zidedor/replay.php HTTP/1.0\r\nContent-Length: 40000\r\n\r\n";
    const struct {
        const char* what;
        std::string bytes;
        RequestBytes::State state;
        std::string request;  // when complete
    } cases[] = {
        {"the game's head, its trailing CR LF left out", gameHead + "\r\n", RequestBytes::State::Complete,
         "GET //zidedor/tables/290/0.txt HTTP/1.0\r\nHost: h\r\n\r\n"},
        {"a head with CR LF", "GET / HTTP/1.1\r\nA: b\r\n\r\n", RequestBytes::State::Complete, "GET / HTTP/1.1\r\nA: b\r\n\r\n"},
        {"a head not yet ended", "GET / HTTP/1.1\r\nA: b\r\n", RequestBytes::State::Incomplete, ""},
        {"a form body awaited in full", formHead + form + "extra", RequestBytes::State::Complete, formHead + form},
        {"a form body still short", formHead + "a=1", RequestBytes::State::Incomplete, ""},
        {"a body past the limit is not waited for", "POST /x HTTP/1.0\nContent-Length: 99999999999999999999\n\nab",
         RequestBytes::State::Complete, "POST /x HTTP/1.0\r\nContent-Length: 99999999999999999999\r\n\r\n"},
        {"a replay's body awaited in full", replayHead + replay + "extra", RequestBytes::State::Complete,
         replayHead + replay},
        {"a replay's body still short", replayHead + replay.substr(1), RequestBytes::State::Incomplete, ""},
        {"a long body on another route is not waited for", otherHead + replay, RequestBytes::State::Complete,
         otherHead},
        {"a head past the limit", "GET /" + std::string(RequestBytes::kLongestHead, 'a') + " HTTP/1.0\n\n",
         RequestBytes::State::HeadTooLong, ""},
        {"a head that ends just past the limit", std::string(RequestBytes::kLongestHead - 1, 'a') + "\n\n",
         RequestBytes::State::HeadTooLong, ""},
    };
    for (const auto& c : cases) {
        for (const size_t piece : {c.bytes.size(), size_t{1}, size_t{7}}) {
            RequestBytes request;
            for (size_t at = 0; at < c.bytes.size(); at += piece)
                request.Add(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
            EXPECT_EQ(request.state(), c.state) << c.what << ", in pieces of " << piece;
            EXPECT_EQ(request.Request(), c.request) << c.what << ", in pieces of " << piece;
        }
    }
}

TEST_F(SlowClientTest, IdleAndDrippingConnectionsDoNotKeepAnotherPlayerWaiting) {
    FrontOptions options;
    options.readTimeoutSeconds = 60;      // they are all still held when the player comes
    options.connectionsPerAddress = 100;  // and none is turned away: this is about workers, not the cap
    Start(options);
    Hold(64, "GET /");
    Hold(16, "");
    Drip({held.end() - 16, held.end()}, "GET //zidedor/tables/290/0.txt?" + std::string(4000, 'x'));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // every one of them accepted and waiting
    const auto [reply, seconds] = PlayerReadsTable();
    EXPECT_TRUE(Answered(reply)) << reply;
    EXPECT_LT(seconds, 3.0);
    RecordProperty("table_read_seconds", std::to_string(seconds));
}

TEST_F(SlowClientTest, AClientThatNeverReadsItsAnswerAndKeepsSendingIsLetGo) {
    FrontOptions options;
    options.answerTimeoutSeconds = 1;
    Start(options);
    Hold(16, kTableRead);
    Drip(held, std::string(64, 'z'), 20);  // more after the request, and never a read
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto [reply, seconds] = PlayerReadsTable();
    EXPECT_TRUE(Answered(reply)) << reply;
    EXPECT_LT(seconds, 3.0);
    // Answered, then given a short while to stop sending, then closed.
    for (int fd : held) EXPECT_TRUE(LetGo(fd, 10000));
}

TEST_F(SlowClientTest, UnfinishedRequestsAreCutOffAtTheRequestTimeCountedFromConnect) {
    FrontOptions options;
    options.readTimeoutSeconds = 1;
    Start(options);
    Hold(1, "");              // says nothing: closed without a word
    Hold(1, "GET /");         // starts and stops: told why
    Hold(1, "G");             // drips a byte every 100 ms, for ever: the time runs from connect
    Drip({held.back()}, "ET //zidedor/tables/290/0.txt?" + std::string(4000, 'x'));
    const auto before = Clock::now();
    const std::string silent = ReadAll(held[0], 8000);
    const std::string started = ReadAll(held[1], 8000);
    const std::string dripped = ReadAll(held[2], 8000);
    EXPECT_EQ(silent, "");
    EXPECT_EQ(started.substr(0, 12), "HTTP/1.0 408");
    EXPECT_EQ(dripped.substr(0, 12), "HTTP/1.0 408");
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(6));
}

TEST_F(SlowClientTest, OneAddressMayHoldOnlyItsShareOfConnections) {
    FrontOptions options;
    options.readTimeoutSeconds = 60;
    options.connectionsPerAddress = 16;
    Start(options);
    Hold(40, "GET /");
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (CountEnded(held) < 40 - 16 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // and no more than those
    EXPECT_EQ(CountEnded(held), 40 - 16);
    EXPECT_TRUE(Answered(PlayerReadsTable().first));
    // Once the attacker lets go, the address is welcome again.
    for (int fd : held) ::close(fd);
    held.clear();
    bool welcome = false;
    for (int attempt = 0; attempt < 30 && !welcome; ++attempt) {
        welcome = Answered(ExchangeFrom(port, kAttacker, kTableRead));
        if (!welcome) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(welcome);
}

TEST_F(SlowClientTest, WhenEveryConnectionIsTakenTheLongestUnfinishedOneMakesRoom) {
    FrontOptions options;
    options.readTimeoutSeconds = 60;
    options.maxConnections = 8;
    options.connectionsPerAddress = 100;
    Start(options);
    Hold(8, "GET /");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all eight accepted
    EXPECT_TRUE(Answered(PlayerReadsTable().first));
    EXPECT_TRUE(EndedByServer(held[0])) << "the first to come, and still unfinished";
    EXPECT_EQ(CountEnded(held), 1);
}

TEST_F(SlowClientTest, AFloodOfConnectionsFromOneAddressKeepsFilesAndMemoryBounded) {
    FrontOptions options;
    options.readTimeoutSeconds = 60;
    Start(options);
    const size_t filesBefore = OpenFiles();
    const long memoryBefore = ResidentKilobytes();
    constexpr int kFlood = 3000;
    int connected = 0;
    for (int i = 0; i < kFlood; ++i) {
        const int fd = ConnectFrom(port, kAttacker);
        if (fd < 0) continue;
        ++connected;
        ::send(fd, "GET /", 5, MSG_NOSIGNAL);
        held.push_back(fd);
    }
    EXPECT_GT(connected, kFlood / 2);
    const auto [reply, seconds] = PlayerReadsTable();
    EXPECT_TRUE(Answered(reply)) << reply;
    EXPECT_LT(seconds, 3.0);
    // The test's own ends of the connections, and no more than the per-address share on the server's side.
    EXPECT_LE(OpenFiles(), filesBefore + held.size() + 16 + 8);
    EXPECT_LT(ResidentKilobytes() - memoryBefore, 64 * 1024);
}

}  // namespace
