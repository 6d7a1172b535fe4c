// Password guessing from many addresses against one account, as a cheater
// with a socket would run it, while a player at another address reads tables.
//   bench_score_server_guessing [--addresses N] [--seconds S] [--hashes N] [--free-failures N]
// It starts its own server on 127.0.0.1 (real Argon2id cost, 8 workers,
// the default limits unless changed) and prints how the guesses were
// answered and how long the table reads took. --hashes 8 --free-failures
// 1000000 gives the server as it was before the guards: every guess hashed,
// as many at once as there are workers. Loopback only.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "http_front.h"
#include "passwords.h"
#include "protocol.h"
#include "scores/scramble.h"
#include "sqlite_store.h"
#include "support/loopback_exchange.h"

namespace {

using Clock = std::chrono::steady_clock;

// Two layers of Scramble: the inner one hides name|password under storedKey, and the outer one
// wraps the name with that inner text, so each new password gives a new payload.
std::string LoginPayload(const std::string& name, const std::string& password) {
    return Scramble(name + "|" + Scramble(name + "|" + password, storedKey));
}

// Reads the HTTP status code that begins at the tenth character of the reply's status line. A
// reply of twelve characters or fewer, such as an empty one from a failed exchange, counts as
// status 0.
int Status(const std::string& reply) { return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0; }

// Takes a copy so the caller's order is kept, then picks index p × size, capped at the last
// element. With 10 values, 0.5 picks index 5 and 1.0 is capped to index 9, the longest. An empty
// list gives 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    int addresses = 24, seconds = 10;
    LoginLimits limits;
    // Flags come in name-value pairs, and unknown names are skipped. The hash and free-failure
    // values go into the LoginLimits handed to the service.
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--addresses")) addresses = std::clamp(value, 1, 200);
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::clamp(value, 1, 600);
        else if (!std::strcmp(argv[i], "--hashes")) limits.hashesAtOnce = std::clamp(value, 1, 256);
        else if (!std::strcmp(argv[i], "--free-failures")) limits.freeFailures = std::max(0, value);
    }
    if (!StartPasswordHashing()) return 1;
    BuildGameScrambleKey();
    const auto folder = std::filesystem::temp_directory_path() / ("heron-guessing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "motd.txt") << "Guessing\n";
    std::string error;
    auto store = OpenSqliteStore((folder / "scores.db").string(), error);
    if (!store) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ScoreService service(*store, (folder / "motd.txt").string(), kDefaultPasswordCost, limits);
    // Logs alice in with "secret" through the service before the front opens, so the guesses are
    // aimed at an account that already has a password.
    service.Login(kGameWeek, LoginPayload("alice", "secret"));
    FrontOptions options;
    // Port 0 leaves the choice of port to the system. Bind returns the port it got, and a value of
    // 0 or less ends the run.
    options.port = 0;
    ScoreFront front(service, options);
    const int port = front.Bind();
    if (port <= 0) return 1;
    std::thread serving([&front] { front.Serve(); });

    std::atomic<bool> flooding{true};
    std::mutex mutex;
    std::map<int, int> answers;
    std::vector<std::thread> guessers;
    for (int a = 0; a < addresses; ++a) {
        guessers.emplace_back([&, a] {
            const std::string from = "127.0." + std::to_string(1 + a / 200) + "." + std::to_string(10 + a % 200);
            // Each guess tries a password no other guess uses, such as guess5x0 and then guess5x1.
            // Each guesser runs until flooding is cleared.
            for (int k = 0; flooding; ++k) {
                const std::string reply = loopback::ExchangeFrom(
                    port, from.c_str(),
                    loopback::GameGet("/zidedor/login.php?week=290&input=" +
                                      LoginPayload("alice", "guess" + std::to_string(a) + "x" + std::to_string(k))));
                // The guessers share the answers map, so each count is added under the mutex.
                std::lock_guard lock(mutex);
                ++answers[Status(reply)];
            }
        });
    }
    std::vector<double> reads;
    int unanswered = 0;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        const auto before = Clock::now();
        const std::string reply = loopback::ExchangeFrom(port, "127.0.0.2", loopback::GameGet("/zidedor/tables/290/0.txt"));
        if (Status(reply) == 200) reads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        else ++unanswered;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    flooding = false;
    // The guessers are joined before the front stops, so every guess they finished is counted.
    for (std::thread& t : guessers) t.join();
    front.Stop();
    serving.join();

    int total = 0;
    // The rate below divides by the seconds asked for, not the time measured.
    for (const auto& [status, count] : answers) total += count;
    std::printf("%d addresses guessing at one account for %d s, %d hashes at once, %d free failures\n", addresses,
                seconds, limits.hashesAtOnce, limits.freeFailures);
    std::printf("  guesses answered: %d (%.1f a second):", total, double(total) / seconds);
    for (const auto& [status, count] : answers) std::printf(" %d x %d", count, status);
    std::printf("\n  table reads: %zu answered, %d not; median %.1f ms, 99th percentile %.1f ms, longest %.1f ms\n",
                reads.size(), unanswered, Percentile(reads, 0.5), Percentile(reads, 0.99), Percentile(reads, 1.0));
    std::filesystem::remove_all(folder);
    return 0;
}
