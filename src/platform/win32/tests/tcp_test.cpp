// Winsock connections end at the request's one deadline, and bytes arrive as sent.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/system.h"

namespace {

// A listening socket on 127.0.0.1 at a port the system picks.
struct Listener {
    // Binding to port 0 with the address value-initialised lets the system pick the port;
    // getsockname then reads it back into port.
    SOCKET s = INVALID_SOCKET;
    int port = 0;
    // Every Listener starts Winsock and its destructor cleans it up, so starts and cleanups stay
    // paired per test.
    Listener() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(s, 4);
        int length = sizeof at;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&at), &length);
        // The port arrives in network byte order.
        port = ntohs(at.sin_port);
    }
    ~Listener() {
        ::closesocket(s);
        WSACleanup();
    }
};

// The peer accepts one connection, reads once (up to 64 bytes), answers "got " plus what it read,
// and closes. The client must see that whole reply and the close.
TEST(WindowsTcp, ExchangesBytesWithAPeerThatAnswersAndCloses) {
    Listener listener;
    std::thread peer([&] {
        const SOCKET c = ::accept(listener.s, nullptr, nullptr);
        char buffer[64];
        const int got = ::recv(c, buffer, sizeof buffer, 0);
        // A failed or empty read answers just "got ".
        const std::string reply = "got " + std::string(buffer, size_t(got > 0 ? got : 0));
        ::send(c, reply.data(), int(reply.size()), 0);
        ::closesocket(c);
    });
    // One deadline covers the connect, the send and the receive.
    const auto deadline = platform::TcpDeadlineIn(5000);
    const platform::Handle socket = platform::TcpConnect("127.0.0.1", listener.port, deadline);
    ASSERT_NE(socket, 0u);
    EXPECT_TRUE(platform::TcpSend(socket, "hello", deadline));
    std::string reply;
    bool closed = false;
    // No size limit, so the receive should run until the peer closes, which is what sets closed.
    platform::TcpReceive(socket, reply, deadline, SIZE_MAX, &closed);
    platform::TcpClose(socket);
    peer.join();
    EXPECT_EQ(reply, "got hello");
    EXPECT_TRUE(closed);
}

// The listener never calls accept, yet the connect succeeds from the backlog. The receive gets its
// own 200 ms deadline and a 100-byte limit, and must return 0 with closed false well before the
// 3000 ms connect deadline.
TEST(WindowsTcp, ASilentPeerHoldsTheReceiveOnlyUntilTheDeadline) {
    Listener listener;
    const auto deadline = platform::TcpDeadlineIn(3000);
    const platform::Handle socket = platform::TcpConnect("127.0.0.1", listener.port, deadline);
    ASSERT_NE(socket, 0u);  // the system accepts into the backlog; nobody answers
    std::string reply;
    bool closed = true;
    EXPECT_EQ(platform::TcpReceive(socket, reply, platform::TcpDeadlineIn(200), 100, &closed), 0);
    EXPECT_FALSE(closed);
    EXPECT_LT(std::chrono::steady_clock::now(), deadline) << "the receive outlived its own deadline";
    platform::TcpClose(socket);
}

// An empty host, port 0, port 70000 (above 65535) and a deadline already past (-1 ms) each give
// handle 0.
TEST(WindowsTcp, NamesAndPortsThatCannotWorkFailAtOnce) {
    const auto deadline = platform::TcpDeadlineIn(5000);
    EXPECT_EQ(platform::TcpConnect("", 80, deadline), 0u);
    EXPECT_EQ(platform::TcpConnect("127.0.0.1", 0, deadline), 0u);
    EXPECT_EQ(platform::TcpConnect("127.0.0.1", 70000, deadline), 0u);
    EXPECT_EQ(platform::TcpConnect("127.0.0.1", 80, platform::TcpDeadlineIn(-1)), 0u);
}

}  // namespace
