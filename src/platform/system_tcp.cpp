// Plain TCP connections with host-name lookup. Sockets are non-blocking and
// every wait is bounded, so a silent server never freezes the game for good.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>

#include "platform/system.h"

namespace platform {
namespace {

// Bounds the wait of each address on its own, so a host whose three addresses all hang can take
// about 15 s to connect, plus the look-up.
constexpr int kConnectTimeoutMs = 5000;
// Bounds each wait for room to send, not the whole send: a peer that keeps taking a little at a
// time can stretch a send past 5 s.
constexpr int kSendTimeoutMs = 5000;

// Maps the handles given out to file descriptors. last is incremented before use, so handles start
// at 1 and 0 is left free to mean failure.
struct Sockets {
    std::map<Handle, int> open;
    Handle last = 0;
};

Sockets& State() {
    static Sockets sockets;
    return sockets;
}

// -1 for a handle never given out or already closed; every caller then gives up without touching a
// descriptor.
int Find(Handle socket) {
    const auto found = State().open.find(socket);
    return found == State().open.end() ? -1 : found->second;
}

// Waits for the events or the time; true when they came.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd entry{fd, events, 0};
    int ready;
    // A signal restarts the poll with the whole timeout again.
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // False on a timeout (0) and on a poll error (-1) alike.
    return ready > 0;
}

// Connects on a non-blocking socket: an immediate success returns at once; EINPROGRESS waits until
// the socket is writable, but only SO_ERROR tells whether the connection was made or refused.
// Every failure closes the descriptor, so none is left open.
int ConnectOne(const addrinfo& address) {
    const int fd =
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return -1;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS && WaitFor(fd, POLLOUT, kConnectTimeoutMs)) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

// The port must be 1..65535. AF_UNSPEC lets the resolver give IPv4 and IPv6 addresses; they are
// tried in its order until one connects, and the list is freed whatever the outcome.
Handle TcpConnect(const std::string& host, int port) {
    if (host.empty() || port <= 0 || port > 65535) return 0;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return 0;
    int fd = -1;
    for (const addrinfo* address = found; address && fd < 0; address = address->ai_next)
        fd = ConnectOne(*address);
    ::freeaddrinfo(found);
    if (fd < 0) return 0;
    // Only a connected socket gets a handle.
    const Handle handle = ++State().last;
    State().open[handle] = fd;
    return handle;
}

// Sends until every byte is out. MSG_NOSIGNAL makes a closed peer fail the send instead of raising
// SIGPIPE. A false return may follow a partial send: some bytes can already have gone.
bool TcpSend(Handle socket, const std::string& bytes) {
    const int fd = Find(socket);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, kSendTimeoutMs)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The deadline is fixed once, so the whole call is bounded by timeoutMs; a timeout of 0 or less
// reads only what has already arrived, with no wait.
int TcpReceive(Handle socket, std::string& into, int timeoutMs, size_t maxBytes, bool* peerClosed) {
    if (peerClosed) *peerClosed = false;
    const int fd = Find(socket);
    if (fd < 0) return 0;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    size_t total = 0;
    char buffer[16384];
    while (total < maxBytes) {
        // Never asks for more than maxBytes leaves: with maxBytes 100 and 60 read, the next read
        // takes at most 40.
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
        // Any other error ends the call quietly; the return counts only the bytes read until then.
        if (errno != EAGAIN && errno != EWOULDBLOCK) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Each wait is for what is left before the deadline.
        if (left <= 0 || !WaitFor(fd, POLLIN, static_cast<int>(left))) break;
    }
    return static_cast<int>(total);
}

// Closes and forgets the handle; later calls with it find nothing and do nothing.
void TcpClose(Handle socket) {
    const int fd = Find(socket);
    if (fd < 0) return;
    ::close(fd);
    State().open.erase(socket);
}

}  // namespace platform
