#include "http_front.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "protocol.h"
#include "rate_limiter.h"

namespace {

// The request line and headers, and any form body: the game's are far smaller.
constexpr size_t kLongestHead = 8192;
constexpr size_t kLongestBody = 4096;

// Waits up to ms for the events; false on time-out or error.
bool WaitFor(int fd, short events, int ms) {
    pollfd entry{fd, events, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, ms);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

std::string AddressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    return text;
}

// The socket, with the bytes already read for the head handed out first.
class HeadFirstStream final : public httplib::Stream {
public:
    HeadFirstStream(int fd, std::string head, int timeoutMs) : fd_(fd), pending_(std::move(head)), timeoutMs_(timeoutMs) {}
    bool is_readable() const override { return used_ < pending_.size() || WaitFor(fd_, POLLIN, timeoutMs_); }
    bool is_writable() const override { return WaitFor(fd_, POLLOUT, timeoutMs_); }
    ssize_t read(char* ptr, size_t size) override {
        if (used_ < pending_.size()) {
            const size_t n = std::min(size, pending_.size() - used_);
            std::memcpy(ptr, pending_.data() + used_, n);
            used_ += n;
            return static_cast<ssize_t>(n);
        }
        if (!WaitFor(fd_, POLLIN, timeoutMs_)) return -1;
        return ::recv(fd_, ptr, size, 0);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        return ::send(fd_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = AddressText(address, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = AddressText(address, port);
    }
    socket_t socket() const override { return fd_; }

private:
    int fd_;
    std::string pending_;
    size_t used_ = 0;
    int timeoutMs_;
};

// Where the head ends: after the first empty line, whether lines end with LF or CR LF.
size_t HeadEnd(const std::string& bytes) {
    const size_t lf = bytes.find("\n\n"), crlf = bytes.find("\n\r\n");
    if (lf == std::string::npos && crlf == std::string::npos) return std::string::npos;
    if (crlf == std::string::npos || (lf != std::string::npos && lf < crlf)) return lf + 2;
    return crlf + 3;
}

// The game ends its header lines with a bare line feed, which cpp-httplib
// refuses; every line of the head gets its carriage return here.
std::string WithCrLf(const std::string& head) {
    std::string out;
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\n' && (i == 0 || head[i - 1] != '\r')) out += '\r';
        out += head[i];
    }
    return out;
}

void Answer(int fd, const char* statusLine) {
    const std::string reply = std::string("HTTP/1.0 ") + statusLine + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

// Closing with unread bytes would reset the connection and could lose the
// answer on its way: stop sending, read what is left for a moment, then close.
void CloseGently(int fd) {
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    size_t drained = 0;
    while (drained < 65536 && WaitFor(fd, POLLIN, 200)) {
        const ssize_t got = ::recv(fd, sink, sizeof sink, 0);
        if (got <= 0) break;
        drained += static_cast<size_t>(got);
    }
    ::close(fd);
}

class LenientServer final : public httplib::Server {
public:
    explicit LenientServer(int readTimeoutMs) : readTimeoutMs_(readTimeoutMs) {}
    void ServeConnection(socket_t fd) { process_and_close_socket(fd); }

private:
    bool process_and_close_socket(socket_t fd) override {
        // The answer goes out in more than one write; without this each waits for the client's delayed ack.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::string bytes;
        size_t end = std::string::npos;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs_);
        char buffer[4096];
        while ((end = HeadEnd(bytes)) == std::string::npos && bytes.size() <= kLongestHead) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0 || !WaitFor(fd, POLLIN, static_cast<int>(left))) break;
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        if (end == std::string::npos || end > kLongestHead) {
            if (bytes.size() > kLongestHead) Answer(fd, "431 Request Header Fields Too Large");
            else if (!bytes.empty()) Answer(fd, "408 Request Timeout");
            CloseGently(fd);
            return false;
        }
        HeadFirstStream stream(fd, WithCrLf(bytes.substr(0, end)) + bytes.substr(end), readTimeoutMs_);
        bool closed = false;
        const bool ok = process_request(stream, true, closed, [](httplib::Request&) {});
        CloseGently(fd);
        return ok;
    }

    int readTimeoutMs_;
};

void Reply(httplib::Response& res, const ServiceReply& reply) {
    res.status = reply.status;
    res.set_content(reply.text, "text/plain; charset=ISO-8859-1");
}

// A week or table number as the path gives it: digits only, short enough to fit.
bool PathNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return true;
}

}  // namespace

struct ScoreFront::Impl {
    Impl(ScoreService& s, const FrontOptions& o)
        : service(s), options(o), server(o.readTimeoutSeconds * 1000), limiter(o.requestsPerSecond, o.burst) {}
    ScoreService& service;
    FrontOptions options;
    LenientServer server;
    RateLimiter limiter;
};

ScoreFront::ScoreFront(ScoreService& service, const FrontOptions& options)
    : impl_(std::make_unique<Impl>(service, options)) {
    httplib::Server& server = impl_->server;
    Impl* impl = impl_.get();
    const int threads = options.workerThreads > 0 ? options.workerThreads : 1;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server.set_read_timeout(options.readTimeoutSeconds, 0);
    server.set_write_timeout(options.readTimeoutSeconds, 0);
    server.set_keep_alive_max_count(1);
    server.set_payload_max_length(kLongestBody);
    server.set_pre_routing_handler([impl](const httplib::Request& req, httplib::Response& res) {
        if (impl->limiter.Allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        Reply(res, {429, "SLOW DOWN"});
        return httplib::Server::HandlerResponse::Handled;
    });
    // The game puts "/" before paths that start with "/" already, so paths begin with "//".
    server.Get(R"(/+zidedor/login\.php)", [impl](const httplib::Request& req, httplib::Response& res) {
        int week = 0;
        if (!PathNumber(req.get_param_value("week"), week)) return Reply(res, {400, "REFUSED"});
        Reply(res, impl->service.Login(week, req.get_param_value("input")));
    });
    server.Get(R"(/+zidedor/scores\.php)", [impl](const httplib::Request& req, httplib::Response& res) {
        int week = 0;
        if (!PathNumber(req.get_param_value("Week"), week)) return Reply(res, {400, "REFUSED"});
        Reply(res, impl->service.Submit(week, req.get_param_value("Input")));
    });
    server.Get(R"(/+zidedor/tables/(\d{1,9})/(\d{1,9})\.txt)", [impl](const httplib::Request& req, httplib::Response& res) {
        int week = 0, table = 0;
        if (!PathNumber(req.matches[1], week) || !PathNumber(req.matches[2], table)) return Reply(res, {400, "REFUSED"});
        Reply(res, impl->service.Table(week, table));
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) res.set_content("NOT HERE", "text/plain");
    });
}

ScoreFront::~ScoreFront() = default;

int ScoreFront::Bind() {
    httplib::Server& server = impl_->server;
    if (impl_->options.port == 0) return server.bind_to_any_port(impl_->options.listenAddress);
    return server.bind_to_port(impl_->options.listenAddress, impl_->options.port) ? impl_->options.port : -1;
}

bool ScoreFront::Serve() { return impl_->server.listen_after_bind(); }

void ScoreFront::Stop() { impl_->server.stop(); }

void ScoreFront::ServeConnection(int fd) { impl_->server.ServeConnection(fd); }
