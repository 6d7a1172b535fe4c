#include "http_front.h"

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include "access_log.h"
#include "connection_loop.h"
#include "peer_address.h"
#include "protocol.h"
#include "rate_limiter.h"
#include "request_bytes.h"
#include "static_files.h"

namespace {

// Waits up to ms for the events; false on time-out or error.
bool WaitFor(int fd, short events, int ms) {
    pollfd entry{fd, events, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, ms);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

std::string StatusAnswer(const char* statusLine) {
    return std::string("HTTP/1.0 ") + statusLine + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

// A whole request already read, and the answer written to memory: the
// parser never touches the socket, so it can never wait on a client.
class MemoryStream final : public httplib::Stream {
public:
    MemoryStream(const std::string& request, const std::string& peer, std::string& answer)
        : request_(request), peer_(peer), answer_(answer) {}
    bool is_readable() const override { return used_ < request_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const size_t n = std::min(size, request_.size() - used_);
        std::memcpy(ptr, request_.data() + used_, n);
        used_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        answer_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peer_;
        port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    const std::string& request_;
    const std::string& peer_;
    std::string& answer_;
    size_t used_ = 0;
};

// The request's Accept-Encoding, moved aside before any handler runs.
constexpr const char* kTakenEncodings = "X-Heron-Accept-Encoding";

class LenientServer final : public httplib::Server {
public:
    std::string Answer(const std::string& request, const std::string& peer) {
        std::string answer;
        MemoryStream stream(request, peer, answer);
        bool closed = false;
        process_request(stream, true, closed, [](httplib::Request& req) {
            // Answers go as they are made: the library would compress each
            // one for a browser, brotli at its slowest (half a second for the
            // page's script), while the game's answers are short and the
            // page's large files come compressed by the build. The page's
            // files still see what the browser takes.
            const std::string taken = req.get_header_value("Accept-Encoding");
            req.headers.erase("Accept-Encoding");
            req.headers.erase(kTakenEncodings);
            if (!taken.empty()) req.headers.emplace(kTakenEncodings, taken);
        });
        return answer;
    }
};

void Reply(httplib::Response& res, const ServiceReply& reply) {
    res.status = reply.status;
    res.set_content(reply.text, reply.contentType);
}

// A week or table number as the path gives it: digits only, short enough to fit.
bool PathNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return true;
}

// The route a path counts under in the metrics; paths that route nowhere count as one.
std::string RouteOf(const std::string& path) {
    const size_t start = path.find_first_not_of('/');
    const std::string_view p = start == std::string::npos ? std::string_view() : std::string_view(path).substr(start);
    if (start == 1 && p == "healthz") return "healthz";
    if (start == 1 && p == "metrics") return "metrics";
    if (p == "zidedor/login.php") return "login";
    if (p == "zidedor/scores.php") return "submit";
    if (p == "zidedor/replay.php") return "replay";
    if (p.rfind("zidedor/tables/", 0) == 0 && p.size() > 19 && p.substr(p.size() - 4) == ".txt") return "table";
    if (p.rfind("zidedor/replays/", 0) == 0 && p.size() > 20 && p.substr(p.size() - 4) == ".rpl") return "listed_replay";
    return "other";
}

}  // namespace

struct ScoreFront::Impl {
    Impl(ScoreService& s, const FrontOptions& o)
        : service(s),
          options(o),
          limiter(o.requestsPerSecond, o.burst),
          loop(
              Limits(o),
              [this](const std::string& request, const std::string& peer) {
                  const auto start = std::chrono::steady_clock::now();
                  return Answered(request, peer, server.Answer(request, peer), start);
              },
              [this](const std::string& request, const std::string& peer) {
                  const auto start = std::chrono::steady_clock::now();
                  return Answered(request, peer, StatusAnswer("503 Service Unavailable"), start);
              }) {}
    static ConnectionLimits Limits(const FrontOptions& o) {
        ConnectionLimits limits;
        limits.maxConnections = o.maxConnections;
        limits.perAddress = o.connectionsPerAddress;
        limits.requestMilliseconds = o.readTimeoutSeconds * 1000;
        limits.answerMilliseconds = o.answerTimeoutSeconds * 1000;
        limits.workers = o.workerThreads;
        limits.queuedRequests = o.queuedRequests;
        limits.queueMilliseconds = o.queueSeconds * 1000;
        return limits;
    }
    // Counts the answer and logs it, then hands it on.
    std::string Answered(const std::string& request, const std::string& peer, std::string answer,
                         std::chrono::steady_clock::time_point start) {
        AccessEntry entry;
        ReadRequestLine(request, entry.method, entry.path);
        entry.peer = peer;
        entry.status = AnswerStatus(answer);
        entry.bytes = answer.size();
        entry.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        service.metrics().CountRequest(RouteOf(entry.path), entry.status, entry.milliseconds);
        if (options.accessLog) WriteAccessLog(entry);
        return answer;
    }
    ScoreService& service;
    FrontOptions options;
    LenientServer server;
    RateLimiter limiter;
    ConnectionLoop loop;
};

ScoreFront::ScoreFront(ScoreService& service, const FrontOptions& options)
    : impl_(std::make_unique<Impl>(service, options)) {
    httplib::Server& server = impl_->server;
    Impl* impl = impl_.get();
    server.set_keep_alive_max_count(1);
    server.set_payload_max_length(RequestBytes::kLongestReplayBody);
    server.set_pre_routing_handler([impl](const httplib::Request& req, httplib::Response& res) {
        if (impl->limiter.Allow(PeerGroupOf(req.remote_addr))) return httplib::Server::HandlerResponse::Unhandled;
        Reply(res, {429, "SLOW DOWN"});
        return httplib::Server::HandlerResponse::Handled;
    });
    // The game puts "/" before paths that start with "/" already, so paths begin with "//".
    server.Get(R"(/+zidedor/login\.php)", [impl](const httplib::Request& req, httplib::Response& res) {
        int week = 0;
        if (!PathNumber(req.get_param_value("week"), week)) return Reply(res, {400, "REFUSED"});
        Reply(res, impl->service.Login(week, req.get_param_value("input"), PeerGroupOf(req.remote_addr)));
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
    // For the operator's monitoring: the process serves, and what it has served.
    server.Get("/healthz", [](const httplib::Request&, httplib::Response& res) { res.set_content("OK\n", "text/plain"); });
    server.Get("/metrics", [impl](const httplib::Request&, httplib::Response& res) {
        res.set_content(impl->service.metrics().PrometheusText(), "text/plain; version=0.0.4");
    });
    // A game's replay, as the file's bytes in the body, with the submission's own payload.
    server.Post(R"(/+zidedor/replay\.php)", [impl](const httplib::Request& req, httplib::Response& res) {
        int week = 0;
        if (!PathNumber(req.get_param_value("Week"), week)) return Reply(res, {400, "REFUSED"});
        Reply(res, impl->service.SubmitReplay(week, req.get_param_value("Input"), req.body, PeerGroupOf(req.remote_addr)));
    });
    server.Get(R"(/+zidedor/replays/(\d{1,9})/(\d{1,9})/(\d{1,9})\.rpl)",
               [impl](const httplib::Request& req, httplib::Response& res) {
                   int week = 0, table = 0, rank = 0;
                   if (!PathNumber(req.matches[1], week) || !PathNumber(req.matches[2], table) ||
                       !PathNumber(req.matches[3], rank))
                       return Reply(res, {400, "REFUSED"});
                   Reply(res, impl->service.ListedReplay(week, table, rank));
               });
    // The web build, after every route of the game's: a path that is not one
    // of those is a file of the page or nothing.
    if (!options.webFolder.empty()) {
        auto files = std::make_shared<StaticFiles>(options.webFolder);
        server.Get(R"(/.*)", [files](const httplib::Request& req, httplib::Response& res) {
            const StaticAnswer answer = files->Answer(req.path, req.get_header_value("If-None-Match"),
                                                      req.get_header_value(kTakenEncodings));
            res.status = answer.status;
            if (!answer.cacheControl.empty()) res.set_header("Cache-Control", answer.cacheControl);
            if (!answer.etag.empty()) res.set_header("ETag", answer.etag);
            if (!answer.contentEncoding.empty()) res.set_header("Content-Encoding", answer.contentEncoding);
            // The same path answers differently by the request's encodings.
            if (answer.status != 404) res.set_header("Vary", "Accept-Encoding");
            res.set_header("X-Content-Type-Options", "nosniff");
            if (answer.status != 304) res.set_content(answer.body, answer.contentType);
        });
    }
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) res.set_content("NOT HERE", "text/plain");
    });
}

ScoreFront::~ScoreFront() = default;

int ScoreFront::Bind() { return impl_->loop.Listen(impl_->options.listenAddress, impl_->options.port); }

bool ScoreFront::Serve() { return impl_->loop.Run(); }

void ScoreFront::Stop() { impl_->loop.Stop(); }

int ScoreFront::maxConnections() const { return impl_->loop.maxConnections(); }

void ScoreFront::ServeConnection(int fd) {
    // The same steps as the connection loop's, one connection at a time on this thread.
    const auto readBy = std::chrono::steady_clock::now() + std::chrono::seconds(impl_->options.readTimeoutSeconds);
    RequestBytes request;
    char buffer[4096];
    while (request.state() == RequestBytes::State::Incomplete && WaitFor(fd, POLLIN, MillisecondsLeft(readBy))) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.Add(buffer, static_cast<size_t>(got));
    }
    std::string answer;
    if (request.state() == RequestBytes::State::Complete) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        std::string peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) peer = PeerText(address);
        answer = impl_->server.Answer(request.Request(), peer);
    } else if (request.state() == RequestBytes::State::HeadTooLong) {
        answer = StatusAnswer("431 Request Header Fields Too Large");
    } else if (!request.empty()) {
        answer = StatusAnswer("408 Request Timeout");
    }
    const auto writeBy = std::chrono::steady_clock::now() + std::chrono::seconds(impl_->options.answerTimeoutSeconds);
    for (size_t sent = 0; sent < answer.size() && WaitFor(fd, POLLOUT, MillisecondsLeft(writeBy));) {
        const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    // Closing with unread bytes would reset the connection and could lose the
    // answer on its way: stop sending, read what is left for a moment, then close.
    ::shutdown(fd, SHUT_WR);
    const auto lingerUntil = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    size_t drained = 0;
    while (drained < 65536 && WaitFor(fd, POLLIN, MillisecondsLeft(lingerUntil))) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        drained += static_cast<size_t>(got);
    }
    ::close(fd);
}
