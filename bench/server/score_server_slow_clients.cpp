// The score server under the oldest attack on threaded servers: connections
// from one address (127.0.0.1) that send part of a request and then wait or
// drip, and a flood of connections held open; meanwhile a player at another
// address (127.0.0.2) reads a table. Reports how long the player waited.
//   bench_score_server_slow_clients [--idle N] [--drip N] [--flood N] [--per-address N] [--port N]
// Without --port it starts its own server on 127.0.0.1 with a temporary
// database and the default limits (--per-address changes that one); with
// --port it measures a server already listening on
// 127.0.0.1:N (such as an older build, for a comparison). Loopback only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http_front.h"
#include "passwords.h"
#include "protocol.h"
#include "scores/scramble.h"
#include "sqlite_store.h"
#include "support/loopback_exchange.h"

namespace {

using Clock = std::chrono::steady_clock;

using loopback::ConnectFrom;

// A table read from `from`: seconds until the whole answer came, or -1 when none came within 90 s.
double TableRead(int port, const char* from) {
    const auto before = Clock::now();
    const int fd = ConnectFrom(port, from);
    if (fd < 0) return -1;
    const std::string request = loopback::GameGet("/zidedor/tables/290/0.txt");
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    const std::string reply = loopback::ReadAll(fd, 90000);
    ::close(fd);
    if (reply.rfind("HTTP/1.1 200", 0) != 0) return -1;
    return std::chrono::duration<double>(Clock::now() - before).count();
}

void Report(const char* what, double seconds) {
    if (seconds < 0) std::printf("  %-58s no answer\n", what);
    else std::printf("  %-58s %8.1f ms\n", what, seconds * 1000);
}

void CloseAll(std::vector<int>& fds) {
    for (int fd : fds) ::close(fd);
    fds.clear();
}

int ReadBounded(const char* text, int lowest, int highest) { return std::clamp(std::atoi(text), lowest, highest); }

}  // namespace

int main(int argc, char** argv) {
    int idle = 64, drip = 16, flood = 3000, port = 0;
    FrontOptions options;
    options.port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--idle")) idle = ReadBounded(argv[i + 1], 0, 1000);
        else if (!std::strcmp(argv[i], "--drip")) drip = ReadBounded(argv[i + 1], 0, 1000);
        else if (!std::strcmp(argv[i], "--flood")) flood = ReadBounded(argv[i + 1], 0, 10000);
        else if (!std::strcmp(argv[i], "--port")) port = ReadBounded(argv[i + 1], 1, 65535);
        else if (!std::strcmp(argv[i], "--per-address")) options.connectionsPerAddress = ReadBounded(argv[i + 1], 1, 100000);
    }
    // The flood's own ends of the connections are files here too.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }

    std::unique_ptr<ScoreStore> store;
    std::unique_ptr<ScoreService> service;
    std::unique_ptr<ScoreFront> front;
    std::thread serving;
    const auto folder = std::filesystem::temp_directory_path() / ("heron-slow-" + std::to_string(::getpid()));
    if (port == 0) {
        if (!StartPasswordHashing()) return 1;
        BuildGameScrambleKey();
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "motd.txt") << "Slow clients\n";
        std::string error;
        store = OpenSqliteStore((folder / "scores.db").string(), error);
        if (!store) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        service = std::make_unique<ScoreService>(*store, (folder / "motd.txt").string());
        front = std::make_unique<ScoreFront>(*service, options);
        port = front->Bind();
        if (port <= 0) return 1;
        serving = std::thread([&front] { front->Serve(); });
        std::printf("own server on 127.0.0.1:%d: up to %d connections, %d per address\n", port,
                    front->maxConnections(), options.connectionsPerAddress);
    } else {
        std::printf("server on 127.0.0.1:%d\n", port);
    }

    Report("table read from 127.0.0.2, nothing else going on", TableRead(port, "127.0.0.2"));

    std::vector<int> held, dripping;
    for (int i = 0; i < idle; ++i) {
        const int fd = ConnectFrom(port, "127.0.0.1");
        if (fd < 0) continue;
        ::send(fd, "GET /", 5, MSG_NOSIGNAL);
        held.push_back(fd);
    }
    for (int i = 0; i < drip; ++i) {
        const int fd = ConnectFrom(port, "127.0.0.1");
        if (fd >= 0) dripping.push_back(fd);
    }
    std::atomic<bool> stop{false};
    std::thread dripper([&] {
        const std::string bytes = "GET //zidedor/tables/290/0.txt?" + std::string(4000, 'x');
        for (size_t at = 0; !stop; at = (at + 1) % bytes.size()) {
            for (int fd : dripping) ::send(fd, &bytes[at], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            for (int tenth = 0; tenth < 10 && !stop; ++tenth) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    char what[128];
    std::snprintf(what, sizeof what, "table read from 127.0.0.2, %d idle + %d dripping held", idle, drip);
    Report(what, TableRead(port, "127.0.0.2"));
    stop = true;
    dripper.join();
    CloseAll(held);
    CloseAll(dripping);

    const auto floodStart = Clock::now();
    for (int i = 0; i < flood; ++i) {
        const int fd = ConnectFrom(port, "127.0.0.1");
        if (fd < 0) continue;
        ::send(fd, "GET /", 5, MSG_NOSIGNAL);
        held.push_back(fd);
    }
    std::snprintf(what, sizeof what, "opening %d connections from 127.0.0.1 (%zu connected)", flood, held.size());
    Report(what, std::chrono::duration<double>(Clock::now() - floodStart).count());
    Report("table read from 127.0.0.2 while the flood is held", TableRead(port, "127.0.0.2"));
    CloseAll(held);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Report("table read from 127.0.0.1 after the flood let go", TableRead(port, "127.0.0.1"));

    if (front) {
        front->Stop();
        serving.join();
        front.reset();
        service.reset();
        store.reset();
        std::filesystem::remove_all(folder);
    }
    return 0;
}
