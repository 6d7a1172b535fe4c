#pragma once
// The power cut the save-path tests share: a child process runs a save path
// over and over and is killed with SIGKILL at a random moment, as a power cut
// or a killed process would stop it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace testing_support {

struct KilledSaver {
    bool saved = false;   // the child reported a finished save before it was killed
    bool killed = false;  // it ended by SIGKILL, not on its own
    int reports = 0;      // the finished saves it reported in all
};

// Forks a child that runs saveForever(report); report() tells the parent that a
// save has finished. After the first report the parent waits 0 to maxWaitUs
// microseconds at random and kills the child. The child must never return.
inline KilledSaver RunUntilKilled(const std::function<void(const std::function<void()>& report)>& saveForever,
                                  std::mt19937& random, int maxWaitUs) {
    KilledSaver result;
    int channel[2];
    if (::pipe(channel) != 0) return result;
    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        ::close(channel[0]);
        const int out = channel[1];
        saveForever([out] {
            const char saved = 1;
            [[maybe_unused]] const auto told = ::write(out, &saved, 1);
        });
        ::_exit(0);
    }
    ::close(channel[1]);
    char first = 0;
    result.saved = ::read(channel[0], &first, 1) == 1;
    if (result.saved) std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(maxWaitUs)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // The child is gone: what it reported is all in the pipe now.
    result.reports = result.saved ? 1 : 0;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0) result.reports += static_cast<int>(got);
    ::close(channel[0]);
    return result;
}

}  // namespace testing_support
