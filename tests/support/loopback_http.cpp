/*
 * Runs a one-thread HTTP peer: the constructor opens a listener on a system-chosen loopback port
 * and starts Serve, which accepts one client at a time, records its request under the mutex, sends
 * the scripted reply and closes the connection. The destructor raises stopping_ and joins the
 * thread, so the listener is closed only after Serve has returned.
 */
#include "support/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

LoopbackHttp::LoopbackHttp(std::function<std::string(const std::string&)> reply, bool stayOpen)
    : reply_(std::move(reply)), stayOpen_(stayOpen) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the system pick a free port, and getsockname reads it
    // back.
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener_, 16);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, so Serve sees every member already set.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttp::~LoopbackHttp() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::vector<std::string> LoopbackHttp::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttp::ForgetRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void LoopbackHttp::Serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms poll bounds how long a stop waits while no client is connected.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        // The client's request is one written line: it ends with its only CR LF.
        std::string request;
        char buffer[4096];
        pollfd reading{client, POLLIN, 0};
        // Reading stops at the first CR LF, and each wait lasts at most 5 seconds.
        while (request.find("\r\n") == std::string::npos && ::poll(&reading, 1, 5000) > 0) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<size_t>(got));
        }
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        // The lock is released before the script runs, so the script may call requests() itself.
        const std::string reply = reply_(request);
        size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        // Waits up to 8 seconds for the client to send or close; the destructor can be held up
        // that long.
        if (stayOpen_) ::poll(&reading, 1, 8000);  // until the client gives up
        ::close(client);
    }
}

}  // namespace testing_support
