/*
 * Serves TCP connections with one epoll thread and a pool of worker threads. Each connection moves
 * from Reading to Working to Writing to Draining. The loop collects bytes in a RequestBytes until
 * it reports Complete, then removes the socket from epoll and queues a Job. A worker runs the
 * responder, appends the answer to the shared answers list and writes the eventfd. The loop's
 * TakeAnswers then registers the socket again for writing. The mutex guards only jobs, answers and
 * workersDone; connections, openPerAddress and the deadlines are used by the loop thread alone.
 * Listen must succeed before Run can serve.
 */
#include "connection_loop.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "peer_address.h"
#include "request_bytes.h"

namespace {

using Clock = std::chrono::steady_clock;

// Files the process keeps for itself beside the connections: the database,
// its journal, the message of the day, the listening socket, epoll, spares.
constexpr int kFilesKeptBack = 64;
// A client still sending after its answer is read this far at most.
constexpr size_t kLongestDrain = 65536;
// Connections accepted in one go, so reading the others is not starved by a flood.
constexpr int kAcceptsPerTurn = 64;

// Builds an answer with no body that tells the client the connection closes; "408 Request Timeout"
// gives a first line of HTTP/1.0 408 Request Timeout.
std::string StatusAnswer(const char* statusLine) {
    return std::string("HTTP/1.0 ") + statusLine + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

// Closed with a reset: a refused connection leaves nothing behind on this side.
void Refuse(int fd) {
    // l_onoff 1 with l_linger 0 turns the following close into an abort that discards anything
    // unsent, instead of the normal closing sequence.
    const linger now{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(fd);
}

}  // namespace

struct ConnectionLoop::Impl {
    // Working is the only phase in which the socket is neither registered with epoll nor timed by
    // Sweep; Close, Event and Sweep all test for it.
    enum class Phase { Reading, Working, Writing, Draining };

    struct Connection {
        std::string peer;
        std::string group;  // what the per-address cap counts it under (peer_address.h)
        // Accumulates bytes until its Add reports Complete or HeadTooLong.
        RequestBytes request;
        Phase phase = Phase::Reading;
        // When Sweep ends or answers this connection; SetDeadline sets it anew at each phase
        // change.
        Clock::time_point deadline;
        std::string answer;
        // sent counts the answer's bytes already sent; drained counts the bytes thrown away after
        // the answer, capped by kLongestDrain.
        size_t sent = 0, drained = 0;
    };

    // A copy of the request for a worker; fd finds the connection when the answer returns, and
    // queued is measured against queueMilliseconds.
    struct Job {
        int fd;
        std::string request, peer;
        Clock::time_point queued;
    };

    Impl(const ConnectionLimits& l, Responder r, Responder o)
        : limits(l), responder(std::move(r)), overloaded(std::move(o)) {
        // A default 503 is supplied when none is given, so Read and Work call overloaded without
        // checking it.
        if (!overloaded) overloaded = [](const std::string&, const std::string&) {
            return StatusAnswer("503 Service Unavailable");
        };
        // At least one worker is kept; a negative queue becomes 0, and since jobs.size() >= 0
        // always holds, every whole request is then answered by overloaded.
        limits.workers = std::max(1, limits.workers);
        limits.queuedRequests = std::max(0, limits.queuedRequests);
        limits.perAddress = std::max(1, limits.perAddress);
        rlimit files{};
        // An unreadable or unlimited soft file limit counts as 1 << 20; a finite one is capped at
        // 1 << 30 so that it fits an int.
        const int fileLimit = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                                  ? static_cast<int>(std::min<rlim_t>(files.rlim_cur, 1 << 30))
                                  : 1 << 20;
        // With a soft limit of 1024, for example, at most 1024 - 64 = 960 connections stay open at
        // once.
        limits.maxConnections = std::clamp(limits.maxConnections, 1, std::max(1, fileLimit - kFilesKeptBack));
    }

    ~Impl() {
        // Workers were already joined in Run; listener is -1 here if BeginStopping closed it.
        for (auto& [fd, connection] : connections) ::close(fd);
        if (listener >= 0) ::close(listener);
        if (wake >= 0) ::close(wake);
        if (epoll >= 0) ::close(epoll);
    }

    ConnectionLimits limits;
    Responder responder, overloaded;
    // Each stays -1 until Listen succeeds; Run refuses to start while listener or epoll is -1.
    int listener = -1, epoll = -1, wake = -1;
    // Set by Stop from any thread and read by the loop at the top of each turn.
    std::atomic<bool> stopping{false};
    std::unordered_map<int, Connection> connections;
    std::unordered_map<std::string, int> openPerAddress;  // by PeerGroup
    // The earliest deadline or accept pause the loop must wake for; max means epoll_wait may block
    // indefinitely. SetDeadline only lowers it, and Sweep recomputes it from scratch.
    Clock::time_point nextSweep = Clock::time_point::max();
    // The zero time point means accepting is not paused.
    Clock::time_point acceptPausedUntil{};

    // Between the loop and the workers.
    std::mutex mutex;
    std::condition_variable jobReady;
    std::deque<Job> jobs;
    // Finished answers by fd, appended by workers and swapped out whole by TakeAnswers.
    std::vector<std::pair<int, std::string>> answers;
    // Set by Run after its loop ends; workers then return once the queue is empty.
    bool workersDone = false;

    // data.fd is how Run tells the listener, the eventfd and connections apart; events of 0 keeps
    // fd registered but silent.
    void Watch(int fd, uint32_t events, int op) {
        epoll_event e{};
        e.events = events;
        e.data.fd = fd;
        ::epoll_ctl(epoll, op, fd, &e);
    }

    void SetDeadline(Connection& c, int milliseconds) {
        c.deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        // Lowering nextSweep keeps the epoll timeout short enough to reach this deadline.
        nextSweep = std::min(nextSweep, c.deadline);
    }

    void Close(int fd) {
        const auto found = connections.find(fd);
        // An fd that is already closed is ignored, so a repeated Close does no harm.
        if (found == connections.end()) return;
        // A Working socket was already removed from epoll in Read.
        if (found->second.phase != Phase::Working) ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
        const auto count = openPerAddress.find(found->second.group);
        // A group is erased when its count reaches zero, so openPerAddress holds only groups with
        // open connections.
        if (count != openPerAddress.end() && --count->second <= 0) openPerAddress.erase(count);
        connections.erase(found);
        ::close(fd);
    }

    void Accept() {
        for (int turn = 0; turn < kAcceptsPerTurn; ++turn) {
            sockaddr_storage address{};
            socklen_t length = sizeof address;
            // The sockets are non-blocking, which Read, Write and Drain rely on to stop at EAGAIN.
            const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // Only a shortage of files or memory pauses accepting; EAGAIN or any other error
                // just ends this turn.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    // Out of files after all: leave the rest in the backlog a moment instead of spinning.
                    acceptPausedUntil = Clock::now() + std::chrono::milliseconds(100);
                    nextSweep = std::min(nextSweep, acceptPausedUntil);
                    // The listener stays registered but reports nothing until Sweep passes
                    // acceptPausedUntil and restores EPOLLIN.
                    Watch(listener, 0, EPOLL_CTL_MOD);
                }
                return;
            }
            std::string group = PeerGroup(address);
            const auto count = openPerAddress.find(group);
            // The per-address cap is checked first, so an address at its cap never costs another
            // client its connection. At the total cap, a connection is refused only when
            // EvictSlowest finds no Reading connection to close.
            if ((count != openPerAddress.end() && count->second >= limits.perAddress) ||
                (static_cast<int>(connections.size()) >= limits.maxConnections && !EvictSlowest())) {
                Refuse(fd);
                continue;
            }
            // The count is raised only once the connection is accepted, so Refuse leaves
            // openPerAddress unchanged.
            ++openPerAddress[group];
            // The answer goes out in more than one write; without this each waits for the client's delayed ack.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // operator[] creates the entry in the Reading phase with empty buffers.
            Connection& c = connections[fd];
            c.peer = PeerText(address);
            c.group = std::move(group);
            // The clock starts at accept, so the whole request must arrive within
            // requestMilliseconds however it is split.
            SetDeadline(c, limits.requestMilliseconds);
            // EPOLLRDHUP reports a half-close, which Read then sees as recv returning 0.
            Watch(fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
        }
    }

    // When every connection is taken, the one that has waited longest for its
    // request makes room: a player's request comes whole within moments of
    // connecting, so the oldest unfinished one is the likeliest attacker.
    bool EvictSlowest() {
        // Every Reading connection gets the same requestMilliseconds from accept, so the earliest
        // deadline belongs to the one accepted first. When no connection is Reading, false is
        // returned and the caller refuses the new one.
        int slowest = -1;
        Clock::time_point earliest = Clock::time_point::max();
        for (const auto& [fd, c] : connections) {
            if (c.phase == Phase::Reading && c.deadline < earliest) {
                earliest = c.deadline;
                slowest = fd;
            }
        }
        if (slowest < 0) return false;
        Close(slowest);
        return true;
    }

    // The socket must already be in epoll, because Write only modifies its registration;
    // TakeAnswers adds it first for that reason.
    void StartAnswer(int fd, Connection& c, std::string answer) {
        c.phase = Phase::Writing;
        c.answer = std::move(answer);
        c.sent = 0;
        SetDeadline(c, limits.answerMilliseconds);
        Write(fd, c);
    }

    void Read(int fd, Connection& c) {
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            // 0 is the client's close and a negative value any other error.
            if (got <= 0) {
                // Gone, or half-closed before the request was whole.
                if (c.request.empty() || got < 0) return Close(fd);
                // A client that half-closes partway through a request still gets a 408 before the
                // connection closes.
                return StartAnswer(fd, c, StatusAnswer("408 Request Timeout"));
            }
            switch (c.request.Add(buffer, static_cast<size_t>(got))) {
                case RequestBytes::State::Incomplete: continue;
                case RequestBytes::State::HeadTooLong:
                    return StartAnswer(fd, c, StatusAnswer("431 Request Header Fields Too Large"));
                case RequestBytes::State::Complete: {
                    // Every worker busy and the queue full: a quick 503 beats a long wait for the client.
                    bool full;
                    {
                        std::lock_guard lock(mutex);
                        // Only the loop thread adds jobs, so the queue cannot grow between this
                        // check and the push below. With queuedRequests 256 and 256 jobs waiting,
                        // this request goes to overloaded.
                        full = jobs.size() >= static_cast<size_t>(limits.queuedRequests);
                    }
                    // Here overloaded runs on the loop thread, so a slow one delays every
                    // connection.
                    if (full) return StartAnswer(fd, c, overloaded(c.request.Request(), c.peer));
                    // The worker has it now: the loop neither watches nor times it until the answer comes back.
                    c.phase = Phase::Working;
                    ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
                    {
                        std::lock_guard lock(mutex);
                        // Request and peer are copied into the job, so the worker never touches
                        // the Connection.
                        jobs.push_back({fd, c.request.Request(), c.peer, Clock::now()});
                    }
                    jobReady.notify_one();
                    return;
                }
            }
        }
    }

    void Write(int fd, Connection& c) {
        while (c.sent < c.answer.size()) {
            // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error, which closes the
            // connection below, instead of a SIGPIPE.
            const ssize_t n = ::send(fd, c.answer.data() + c.sent, c.answer.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The registration becomes EPOLLOUT only, so the loop wakes when there is room and
                // Event calls Write again.
                Watch(fd, EPOLLOUT, EPOLL_CTL_MOD);
                return;
            }
            if (n <= 0) return Close(fd);
            c.sent += static_cast<size_t>(n);
        }
        // Closing with unread bytes would reset the connection and could lose
        // the answer on its way: stop sending, read what is left for a moment, then close.
        ::shutdown(fd, SHUT_WR);
        c.phase = Phase::Draining;
        c.answer.clear();
        // Releases the answer's memory for the time the connection lingers.
        c.answer.shrink_to_fit();
        SetDeadline(c, limits.lingerMilliseconds);
        // Back to reading, so that Drain sees the client's leftover bytes and its close.
        Watch(fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
    }

    void Drain(int fd, Connection& c) {
        char sink[16384];
        for (;;) {
            const ssize_t got = ::recv(fd, sink, sizeof sink, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (got <= 0) return Close(fd);
            c.drained += static_cast<size_t>(got);
            // A client that keeps sending, for example 70000 bytes after its answer, is closed
            // without waiting for the linger deadline.
            if (c.drained > kLongestDrain) return Close(fd);
        }
    }

    void Event(int fd) {
        const auto found = connections.find(fd);
        if (found == connections.end()) return;
        Connection& c = found->second;
        switch (c.phase) {
            case Phase::Reading: return Read(fd, c);
            case Phase::Writing: return Write(fd, c);
            case Phase::Draining: return Drain(fd, c);
            // A Working socket is not registered, so no event should arrive for it; one that does
            // is ignored.
            case Phase::Working: return;
        }
    }

    void TakeAnswers() {
        uint64_t count;
        // Reading an eventfd resets its counter, however many workers wrote to it, so one wake-up
        // covers every answer queued so far.
        [[maybe_unused]] const ssize_t ignored = ::read(wake, &count, sizeof count);
        std::vector<std::pair<int, std::string>> done;
        {
            std::lock_guard lock(mutex);
            // The lock is held only for the exchange, and workers can keep appending while these
            // answers are sent.
            done.swap(answers);
        }
        for (auto& [fd, answer] : done) {
            const auto found = connections.find(fd);
            if (found == connections.end()) continue;
            // Read deleted the socket from epoll, so it is added again before StartAnswer.
            Watch(fd, EPOLLOUT, EPOLL_CTL_ADD);
            StartAnswer(fd, found->second, std::move(answer));
        }
    }

    // Ends every connection whose time is up; notes when the next one's is.
    void Sweep(Clock::time_point now) {
        // Most turns end before the earliest deadline and return here.
        if (now < nextSweep) return;
        nextSweep = Clock::time_point::max();
        // While accepting is paused, its end keeps a wake-up; once it has passed, the listener
        // gets EPOLLIN back.
        if (acceptPausedUntil != Clock::time_point{}) {
            if (now >= acceptPausedUntil) {
                acceptPausedUntil = {};
                if (listener >= 0) Watch(listener, EPOLLIN, EPOLL_CTL_MOD);
            } else {
                nextSweep = acceptPausedUntil;
            }
        }
        std::vector<int> late;
        for (auto& [fd, c] : connections) {
            // Working connections have no deadline until their answer returns.
            if (c.phase == Phase::Working) continue;
            if (c.deadline <= now) late.push_back(fd);
            else nextSweep = std::min(nextSweep, c.deadline);
        }
        // Late connections are handled after the scan, because Close erases from the map that the
        // scan walks.
        for (int fd : late) {
            Connection& c = connections[fd];
            // Only a Reading connection that has received some bytes gets an answer; a silent one,
            // or a late Writing or Draining one, is closed.
            if (c.phase == Phase::Reading && !c.request.empty()) {
                // A started request gets its reason, once, in the short time still left.
                c.phase = Phase::Writing;
                Watch(fd, EPOLLOUT, EPOLL_CTL_MOD);
                c.answer = StatusAnswer("408 Request Timeout");
                c.sent = 0;
                // The 408 gets the shorter of answerMilliseconds and one second; with the default
                // 5000, it has 1000 ms.
                c.deadline = now + std::chrono::milliseconds(std::min(limits.answerMilliseconds, 1000));
                nextSweep = std::min(nextSweep, c.deadline);
                Write(fd, c);
            } else {
                Close(fd);
            }
        }
    }

    // On Stop: no more connections, none still being read; the answers in hand go out.
    void BeginStopping() {
        if (listener >= 0) {
            ::epoll_ctl(epoll, EPOLL_CTL_DEL, listener, nullptr);
            ::close(listener);
            listener = -1;
        }
        std::vector<int> idle;
        for (auto& [fd, c] : connections)
            if (c.phase == Phase::Reading || c.phase == Phase::Draining) idle.push_back(fd);
        for (int fd : idle) Close(fd);
    }

    bool AnswersInHand() const {
        for (const auto& [fd, c] : connections)
            if (c.phase == Phase::Working || c.phase == Phase::Writing) return true;
        return false;
    }

    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                // Jobs still queued when workersDone is set are still answered; a worker returns
                // only once the queue is empty.
                jobReady.wait(lock, [this] { return workersDone || !jobs.empty(); });
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            std::string answer;
            // A request that waited longer than queueMilliseconds gets overloaded instead; with
            // the default 4000, a job queued 4500 ms ago is one.
            const bool tooLate = Clock::now() - job.queued > std::chrono::milliseconds(limits.queueMilliseconds);
            try {
                answer = tooLate ? overloaded(job.request, job.peer) : responder(job.request, job.peer);
            } catch (...) {
                answer = StatusAnswer("500 Internal Server Error");
            }
            {
                std::lock_guard lock(mutex);
                answers.emplace_back(job.fd, std::move(answer));
            }
            const uint64_t one = 1;
            // The write adds one to the eventfd counter and makes it readable, waking the loop in
            // epoll_wait.
            [[maybe_unused]] const ssize_t ignored = ::write(wake, &one, sizeof one);
        }
    }

    bool Run() {
        if (listener < 0 || epoll < 0) return false;
        std::vector<std::thread> workers;
        for (int i = 0; i < limits.workers; ++i) workers.emplace_back([this] { Work(); });
        std::vector<epoll_event> events(256);
        bool stopSeen = false;
        for (;;) {
            // Stop's eventfd write makes epoll_wait return, so this check runs soon after Stop.
            if (stopping && !stopSeen) {
                stopSeen = true;
                BeginStopping();
            }
            // The loop ends when no Working or Writing connection is left; Sweep ends a Writing
            // one at its deadline.
            if (stopSeen && !AnswersInHand()) break;
            int timeout = -1;
            if (nextSweep != Clock::time_point::max()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - Clock::now()).count();
                // Casting the remaining time truncates it, so 1 ms is added to avoid waking just
                // before the deadline; 2.7 ms left gives a 3 ms wait. A deadline already passed
                // gives 0.
                timeout = static_cast<int>(std::clamp<long long>(left + 1, 0, 60000));
            }
            const int ready = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), timeout);
            // Any epoll error other than an interrupting signal ends serving.
            if (ready < 0 && errno != EINTR) break;
            for (int i = 0; i < ready; ++i) {
                const int fd = events[static_cast<size_t>(i)].data.fd;
                if (fd == wake) TakeAnswers();
                else if (fd == listener) Accept();
                else Event(fd);
            }
            // Runs after every turn, whether epoll_wait returned events or timed out.
            Sweep(Clock::now());
        }
        {
            std::lock_guard lock(mutex);
            // Setting workersDone under the mutex keeps a worker from missing the notify between
            // its check and its wait.
            workersDone = true;
        }
        jobReady.notify_all();
        for (auto& w : workers) w.join();
        return true;
    }
};

ConnectionLoop::ConnectionLoop(const ConnectionLimits& limits, Responder responder, Responder overloaded)
    : impl_(std::make_unique<Impl>(limits, std::move(responder), std::move(overloaded))) {}

ConnectionLoop::~ConnectionLoop() = default;

int ConnectionLoop::maxConnections() const { return impl_->limits.maxConnections; }

int ConnectionLoop::Listen(const std::string& address, int port) {
    Impl& impl = *impl_;
    // Only one successful Listen per loop is allowed.
    if (impl.listener >= 0) return -1;
    addrinfo hints{};
    // Every address getaddrinfo returns, IPv4 or IPv6, is tried, and the first that binds and
    // listens is kept.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    for (addrinfo* a = found; a && impl.listener < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) impl.listener = fd;
        else ::close(fd);
    }
    ::freeaddrinfo(found);
    if (impl.listener < 0) return -1;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(impl.listener, reinterpret_cast<sockaddr*>(&bound), &length);
    // With port 0 the kernel picks the port, and getsockname reads which one it picked.
    const int boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                                      : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
    impl.epoll = ::epoll_create1(EPOLL_CLOEXEC);
    // The eventfd is non-blocking, so TakeAnswers' read never waits.
    impl.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (impl.epoll < 0 || impl.wake < 0) return -1;
    impl.Watch(impl.listener, EPOLLIN, EPOLL_CTL_ADD);
    impl.Watch(impl.wake, EPOLLIN, EPOLL_CTL_ADD);
    return boundPort;
}

bool ConnectionLoop::Run() { return impl_->Run(); }

void ConnectionLoop::Stop() {
    // stopping is atomic, so Stop may run on any thread while Run reads it.
    impl_->stopping = true;
    if (impl_->wake >= 0) {
        const uint64_t one = 1;
        // Wakes epoll_wait, whose timeout may be -1, so Run sees the flag at once.
        [[maybe_unused]] const ssize_t ignored = ::write(impl_->wake, &one, sizeof one);
    }
}
