#pragma once
// A bare HTTP exchange with a server on this machine, as the game makes it:
// the bytes go to 127.0.0.1:port and the reply is read until the server
// closes. Shared by the server's tests and its load run; loopback only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace loopback {

// A connection to the server on 127.0.0.1:port from the given loopback
// address (all of 127/8 is this machine, so tests can play several clients);
// -1 when refused. Each byte goes out as it is sent, not gathered while an
// acknowledgement is awaited, so a dripping client really drips.
inline int ConnectFrom(int port, const char* from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in local{}, server{};
    local.sin_family = server.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only, always
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Everything the server sends until it closes, or "" when nothing came
// within timeoutMs of a wait.
inline std::string ReadAll(int fd, int timeoutMs) {
    std::string reply;
    char buffer[4096];
    pollfd reading{fd, POLLIN, 0};
    while (::poll(&reading, 1, timeoutMs) > 0) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        reply.append(buffer, static_cast<size_t>(got));
    }
    return reply;
}

// The reply to bytes sent from a loopback address, or "" when nothing
// answered on that port. Each wait for more bytes lasts at most timeoutMs.
inline std::string ExchangeFrom(int port, const char* from, const std::string& bytes, int timeoutMs = 5000) {
    const int fd = ConnectFrom(port, from);
    if (fd < 0) return "";
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string reply = ReadAll(fd, timeoutMs);
    ::close(fd);
    return reply;
}

// The same from 127.0.0.1, as the game on this machine makes it.
inline std::string Exchange(int port, const std::string& bytes, int timeoutMs = 5000) {
    return ExchangeFrom(port, "127.0.0.1", bytes, timeoutMs);
}

// A GET request exactly as the game writes it.
inline std::string GameGet(const std::string& path) {
    return "GET /" + path + " HTTP/1.0\nHost: 127.0.0.1\nUser-Agent: CometThttp/1.0\n\n\r\n";
}

// What follows the reply's head.
inline std::string Body(const std::string& reply) {
    const size_t blank = reply.find("\r\n\r\n");
    return blank == std::string::npos ? "" : reply.substr(blank + 4);
}

}  // namespace loopback
