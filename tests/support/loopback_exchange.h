#pragma once
// A bare HTTP exchange with a server on this machine, as the game makes it:
// the bytes go to 127.0.0.1:port and the reply is read until the server
// closes. Shared by the server's tests and its load run; loopback only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace loopback {

// The reply, or "" when nothing answered on that port. Each wait for more
// bytes lasts at most timeoutMs.
inline std::string Exchange(int port, const std::string& bytes, int timeoutMs = 5000) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return "";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only, always
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char buffer[4096];
        pollfd reading{fd, POLLIN, 0};
        while (::poll(&reading, 1, timeoutMs) > 0) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            reply.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return reply;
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
