#pragma once
// The built score server as a child process on a free loopback port, for
// tests that need the whole program. Header-only: the server's tests and the
// game's tests both use it and link different libraries.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class ServerProcess {
public:
    // extra: further options, as "--verified-only".
    ServerProcess(const char* program, const std::string& db, const std::string& motd,
                  const std::vector<std::string>& extra = {}) {
        std::vector<const char*> argv{program, "--db", db.c_str(), "--port", "0", "--motd", motd.c_str()};
        for (const std::string& option : extra) argv.push_back(option.c_str());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::execv(program, const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        ::close(out[1]);
        // "Listening on 127.0.0.1:PORT"
        std::string line;
        char c;
        pollfd reading{out[0], POLLIN, 0};
        while (::poll(&reading, 1, 5000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        const size_t colon = line.rfind(':');
        if (line.rfind("Listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos) port_ = std::stoi(line.substr(colon + 1));
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    // 0 when the program did not start or name its port.
    int port() const { return port_; }
    // SIGTERM; the exit code, or -1 when it did not end within 5 seconds.
    int Stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        for (int waited = 0; waited < 500; ++waited) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
    }
    ~ServerProcess() { Stop(); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
