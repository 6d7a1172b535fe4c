// Plain TCP connections with host-name lookup. Sockets are non-blocking and
// every wait, the look-up's included, ends at the caller's deadline, so a
// silent server or name server never holds the game longer than that.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>

#include "platform/system.h"
#include "platform/posix/system_host_lookup.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Sockets {
    std::map<Handle, int> open;
    Handle last = 0;
};

Sockets& State() {
    static Sockets sockets;
    return sockets;
}

int Find(Handle socket) {
    const auto found = State().open.find(socket);
    return found == State().open.end() ? -1 : found->second;
}

// Waits for the events until the deadline; true when they came.
bool WaitFor(int fd, short events, TcpDeadline deadline) {
    pollfd entry{fd, events, 0};
    int ready;
    do {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, INT32_MAX)));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

int ConnectOne(const internal::HostAddress& to, TcpDeadline deadline) {
    const int fd = ::socket(to.family, to.socketType | SOCK_NONBLOCK | SOCK_CLOEXEC, to.protocol);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to.address), to.length) == 0) return fd;
    if (errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline)) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

TcpDeadline TcpDeadlineIn(int milliseconds) { return Clock::now() + std::chrono::milliseconds(milliseconds); }

Handle TcpConnect(const std::string& host, int port, TcpDeadline deadline) {
    if (host.empty() || port <= 0 || port > 65535) return 0;
    const auto addresses = internal::LookUpHost(host, port, deadline);
    int fd = -1;
    // Each address gets an even share of the time left, the last one all of
    // it: an address that swallows packets must not use up the time of one
    // that would answer.
    for (size_t i = 0; i < addresses.size() && fd < 0; ++i) {
        const auto now = Clock::now();
        if (now >= deadline) break;
        const auto share = (deadline - now) / static_cast<long>(addresses.size() - i);
        fd = ConnectOne(addresses[i], now + share);
    }
    if (fd < 0) return 0;
    const Handle handle = ++State().last;
    State().open[handle] = fd;
    return handle;
}

bool TcpSend(Handle socket, const std::string& bytes, TcpDeadline deadline) {
    const int fd = Find(socket);
    if (fd < 0 || Clock::now() >= deadline) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

int TcpReceive(Handle socket, std::string& into, TcpDeadline deadline, size_t maxBytes, bool* peerClosed) {
    if (peerClosed) *peerClosed = false;
    const int fd = Find(socket);
    if (fd < 0) return 0;
    size_t total = 0;
    char buffer[16384];
    while (total < maxBytes) {
        const ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, maxBytes - total), 0);
        if (got > 0) {
            into.append(buffer, static_cast<size_t>(got));
            total += static_cast<size_t>(got);
            continue;
        }
        if (got == 0) {  // the peer closed
            if (peerClosed) *peerClosed = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) break;
        if (!WaitFor(fd, POLLIN, deadline)) break;
    }
    return static_cast<int>(total);
}

void TcpClose(Handle socket) {
    const int fd = Find(socket);
    if (fd < 0) return;
    ::close(fd);
    State().open.erase(socket);
}

}  // namespace platform
