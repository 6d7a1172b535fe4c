// Plain TCP connections through Winsock, with host-name lookup. Sockets are
// non-blocking and every wait, the look-up's included, ends at the caller's
// deadline, so a silent server or name server never holds the game longer.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>

#include "platform/system.h"
#include "platform/win32/system_host_lookup.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Sockets {
    bool started = false;
    std::map<Handle, SOCKET> open;
    Handle last = 0;
};

Sockets& State() {
    static Sockets sockets;
    return sockets;
}

// Winsock starts at the first connection and stays up for the program's life.
bool StartWinsock() {
    Sockets& s = State();
    if (s.started) return true;
    WSADATA data;
    s.started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    return s.started;
}

SOCKET Find(Handle socket) {
    const auto found = State().open.find(socket);
    return found == State().open.end() ? INVALID_SOCKET : found->second;
}

// Waits until the socket can be written (or read) or the deadline passes;
// true when it can. A failed connection shows in the exception set.
bool WaitFor(SOCKET s, bool forWriting, TcpDeadline deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    const long long wait = std::min<long long>(left, INT32_MAX);
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(s, &ready);
    FD_SET(s, &failed);
    timeval limit{long(wait / 1000), long(wait % 1000 * 1000)};
    const int count = ::select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, &failed, &limit);
    return count > 0 && FD_ISSET(s, &ready);
}

SOCKET ConnectOne(const internal::HostAddress& to, TcpDeadline deadline) {
    const SOCKET s = ::socket(to.family, to.socketType, to.protocol);
    if (s == INVALID_SOCKET) return s;
    u_long nonBlocking = 1;
    if (::ioctlsocket(s, FIONBIO, &nonBlocking) == 0) {
        if (::connect(s, reinterpret_cast<const sockaddr*>(&to.address), to.length) == 0) return s;
        if (WSAGetLastError() == WSAEWOULDBLOCK && WaitFor(s, true, deadline)) {
            int error = 0;
            int length = sizeof error;
            if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 && error == 0)
                return s;
        }
    }
    ::closesocket(s);
    return INVALID_SOCKET;
}

}  // namespace

TcpDeadline TcpDeadlineIn(int milliseconds) { return Clock::now() + std::chrono::milliseconds(milliseconds); }

Handle TcpConnect(const std::string& host, int port, TcpDeadline deadline) {
    if (host.empty() || port <= 0 || port > 65535 || !StartWinsock()) return 0;
    const auto addresses = internal::LookUpHost(host, port, deadline);
    SOCKET s = INVALID_SOCKET;
    // Each address gets an even share of the time left, the last one all of it.
    for (size_t i = 0; i < addresses.size() && s == INVALID_SOCKET; ++i) {
        const auto now = Clock::now();
        if (now >= deadline) break;
        const auto share = (deadline - now) / static_cast<long>(addresses.size() - i);
        s = ConnectOne(addresses[i], now + share);
    }
    if (s == INVALID_SOCKET) return 0;
    const Handle handle = ++State().last;
    State().open[handle] = s;
    return handle;
}

bool TcpSend(Handle socket, const std::string& bytes, TcpDeadline deadline) {
    const SOCKET s = Find(socket);
    if (s == INVALID_SOCKET || Clock::now() >= deadline) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const int chunk = int(std::min<size_t>(bytes.size() - done, 1 << 20));
        const int sent = ::send(s, bytes.data() + done, chunk, 0);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
        } else if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            if (!WaitFor(s, true, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

int TcpReceive(Handle socket, std::string& into, TcpDeadline deadline, size_t maxBytes, bool* peerClosed) {
    if (peerClosed) *peerClosed = false;
    const SOCKET s = Find(socket);
    if (s == INVALID_SOCKET) return 0;
    size_t total = 0;
    char buffer[16384];
    while (total < maxBytes) {
        const int got = ::recv(s, buffer, int(std::min(sizeof buffer, maxBytes - total)), 0);
        if (got > 0) {
            into.append(buffer, static_cast<size_t>(got));
            total += static_cast<size_t>(got);
            continue;
        }
        if (got == 0) {
            if (peerClosed) *peerClosed = true;
            break;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK) break;
        if (!WaitFor(s, false, deadline)) break;
    }
    return static_cast<int>(total);
}

void TcpClose(Handle socket) {
    const SOCKET s = Find(socket);
    if (s == INVALID_SOCKET) return;
    ::closesocket(s);
    State().open.erase(socket);
}

}  // namespace platform
