/*
 * Drives the TCP calls against a one-connection loopback server running on its own thread. The
 * cases are a full exchange with a long reply, a server that answers and then stays silent,
 * connections that cannot be made, and deadlines already gone or a name look-up that the harness
 * holds. Each call takes a deadline from TcpDeadlineIn. A failed connect gives handle 0, which
 * send, receive and close accept as no socket.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/testing/harness.h"
#include "platform/system.h"

namespace {

// A one-connection server on 127.0.0.1: reads the request, answers, and
// closes unless told to stay silent. Every wait is bounded.
class LoopbackServer {
public:
    // The address is zero-initialised, so the port is 0 and the system picks a free one, which
    // getsockname then reads back.
    explicit LoopbackServer(std::string reply, bool closeAfter = true)
        : reply_(std::move(reply)), closeAfter_(closeAfter) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // Joining here means leaving a test's scope waits until the serving thread is done with its
    // client or its 5 s wait for one.
    ~LoopbackServer() {
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    // Waits at most 5 s for a client. It then reads until the blank line that ends the request
    // headers arrives, the peer stops sending, or 5 s pass with nothing new, and sends the reply
    // in every one of those cases.
    void Serve() {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) <= 0) return;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[4096];
        pollfd reading{client, POLLIN, 0};
        while (received_.find("\r\n\r\n") == std::string::npos && ::poll(&reading, 1, 5000) > 0) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            received_.append(buffer, static_cast<size_t>(got));
        }
        ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        if (!closeAfter_) ::poll(&reading, 1, 2000);  // until the client hangs up
        ::close(client);
    }

    std::string reply_;
    bool closeAfter_;
    int listener_ = -1;
    int port_ = 0;
    std::string received_;
    std::thread thread_;
};

TEST(Tcp, RoundTripOnLoopback) {
    // A 100000-byte body makes the reply arrive over many reads, so the receive must keep going
    // until the server closes.
    const std::string reply = "HTTP/1.0 200 OK\r\n\r\n" + std::string(100000, 'r');
    std::string into = "kept|";
    {
        LoopbackServer server(reply);
        const auto deadline = platform::TcpDeadlineIn(5000);
        const platform::Handle socket = platform::TcpConnect("127.0.0.1", server.port(), deadline);
        ASSERT_NE(socket, 0);
        EXPECT_TRUE(platform::TcpSend(socket, "GET /x HTTP/1.0\r\n\r\n", deadline));
        // TcpReceive appends after what into already holds and returns only the count of bytes it
        // added.
        EXPECT_EQ(platform::TcpReceive(socket, into, deadline), static_cast<int>(reply.size()));
        platform::TcpClose(socket);
        // A handle that has been closed sends nothing.
        EXPECT_FALSE(platform::TcpSend(socket, "after close", deadline));
    }
    EXPECT_EQ(into, "kept|" + reply);
}

TEST(Tcp, SilentServerEndsTheReceiveWithWhatCame) {
    LoopbackServer server("partial", /*closeAfter=*/false);
    const platform::Handle socket = platform::TcpConnect("127.0.0.1", server.port(), platform::TcpDeadlineIn(5000));
    ASSERT_NE(socket, 0);
    ASSERT_TRUE(platform::TcpSend(socket, "hello\r\n\r\n", platform::TcpDeadlineIn(5000)));
    std::string into;
    // The server keeps the connection open, so each receive ends at its 100 ms deadline with
    // whatever has come; up to 50 tries allow for a late reply.
    for (int tries = 0; tries < 50 && into.size() < 7; ++tries)
        platform::TcpReceive(socket, into, platform::TcpDeadlineIn(100));
    EXPECT_EQ(into, "partial");
    platform::TcpClose(socket);
}

TEST(Tcp, FailuresGiveNoSocket) {
    // A port nobody listens on: bind one, then let it go.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    const auto deadline = platform::TcpDeadlineIn(5000);
    // Nothing listens on the port just freed, so the connect fails.
    EXPECT_EQ(platform::TcpConnect("127.0.0.1", ntohs(address.sin_port), deadline), 0);
    EXPECT_EQ(platform::TcpConnect("", 80, deadline), 0);
    EXPECT_EQ(platform::TcpConnect("127.0.0.1", 0, deadline), 0);

    std::string into;
    EXPECT_FALSE(platform::TcpSend(0, "x", deadline));
    EXPECT_EQ(platform::TcpReceive(0, into, platform::TcpDeadlineIn(10)), 0);
    platform::TcpClose(0);
}

// A name (not a numeric address) goes through the look-up that gives up at
// the deadline; a deadline already gone lets no step begin.
TEST(Tcp, EveryStepKeepsToTheDeadline) {
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nok");
    // A negative span gives a deadline that has already passed.
    const auto gone = platform::TcpDeadlineIn(-1);
    EXPECT_EQ(platform::TcpConnect("localhost", server.port(), gone), 0);
    // A numeric address needs no look-up, yet the passed deadline still stops the connect.
    EXPECT_EQ(platform::TcpConnect("127.0.0.1", server.port(), gone), 0);

    const platform::Handle socket = platform::TcpConnect("localhost", server.port(), platform::TcpDeadlineIn(5000));
    ASSERT_NE(socket, 0);
    // Sending with a passed deadline fails even on a working connection.
    EXPECT_FALSE(platform::TcpSend(socket, "too late\r\n\r\n", gone));
    EXPECT_TRUE(platform::TcpSend(socket, "GET / HTTP/1.0\r\n\r\n", platform::TcpDeadlineIn(5000)));
    std::string into;
    platform::TcpReceive(socket, into, platform::TcpDeadlineIn(5000));
    EXPECT_EQ(into, "HTTP/1.0 200 OK\r\n\r\nok");
    platform::TcpClose(socket);
}

// A name server that does not answer: the look-up is given up at the
// deadline, while it still waits (a look-up waited out would be over by the
// time the connection failed).
TEST(Tcp, ALookUpThatDoesNotEndIsGivenUpAtTheDeadline) {
    platform::harness::HoldNameLookups(true);
    // The held look-up never answers, so the connect can end only by giving up at its 100 ms
    // deadline; the count shows exactly one look-up was held.
    EXPECT_EQ(platform::TcpConnect("localhost", 9, platform::TcpDeadlineIn(100)), 0);
    EXPECT_EQ(platform::harness::HeldNameLookups(), 1);
    // This test has no fixture, so the hold is released here.
    platform::harness::HoldNameLookups(false);
}

}  // namespace
