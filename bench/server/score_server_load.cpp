// A bounded load run of the score server on loopback: many clients at once,
// each logging in, submitting a score and fetching its table, with the
// game's own request bytes. Reports requests per second and latencies, then
// checks that every submission the server accepted is in the database.
//   bench_score_server_load [--clients N (1-64)] [--cycles N (1-5000; 1-200 with --verify)] [--seconds N (1-120)]
//                           [--db ADDRESS] [--only submit|table] [--verify]
// A cycle is a login, a submission and a table read; with --only, each
// client logs in once and then every cycle is that one request (table
// readers submit once first, so the tables they read are not empty).
// With --verify the server lists only verified records, as --verified-only,
// and each cycle also posts the replay of a one-minute game after its
// submission (the record is that game's): the checks run on the server's
// verifier thread while the clients go on.
// It starts its own server on 127.0.0.1 with a temporary SQLite database, or
// on the database --db names (a postgresql:// address: give it an empty
// database, for example on scripts/with-postgres's cluster), and talks to
// nothing else.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game_replay_check.h"
#include "http_front.h"
#include "passwords.h"
#include "protocol.h"
#include "replay_verifier.h"
#include "scores/scramble.h"
#include "store_choice.h"
#include "support/honest_replays.h"
#include "support/loopback_exchange.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    int kind;  // 0 login, 1 submit, 2 table, 3 replay
    double ms;
    bool ok;
    Clock::time_point began, ended;
};

struct Accepted {
    int table;
    int64_t score;
    std::string name;
};

using loopback::Body;
using loopback::Exchange;
using loopback::GameGet;

std::string CredentialLayer(const std::string& name, const std::string& password) {
    return Scramble(name + "|" + password, storedKey);
}

std::string RecordText(int64_t score, const std::string& name, int mode, int64_t timestamp) {
    std::string text = std::to_string(score) + "|" + name + "|0|" + std::to_string(timestamp) + "|0|" +
                       std::to_string(mode) + "|0|0|;]*-\xA3?O27pO8%|";
    for (int k = 1; k <= 30; ++k) text += (k > 1 ? "|" : "") + std::to_string(k);
    return text;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

int ReadBounded(const char* text, int lowest, int highest) {
    return std::clamp(std::atoi(text), lowest, highest);
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 32, cycles = 10, seconds = 60;
    std::string db, only;
    bool verify = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--verify")) verify = true;
        else if (i + 1 >= argc) break;
        else if (!std::strcmp(argv[i], "--db")) db = argv[++i];
        else if (!std::strcmp(argv[i], "--only")) only = argv[++i];
        else if (!std::strcmp(argv[i], "--clients")) clients = ReadBounded(argv[++i], 1, 64);
        else if (!std::strcmp(argv[i], "--cycles")) cycles = ReadBounded(argv[++i], 1, 5000);
        else if (!std::strcmp(argv[i], "--seconds")) seconds = ReadBounded(argv[++i], 1, 120);
    }
    // Every verified cycle plays its own game beforehand.
    if (verify) cycles = std::min(cycles, 200);
    if (!StartPasswordHashing()) return 1;
    BuildGameScrambleKey();

    const auto folder = std::filesystem::temp_directory_path() / ("heron-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "motd.txt") << "Load run\n";
    std::string error;
    if (db.empty()) db = (folder / "scores.db").string();
    auto store = OpenScoreStore(db, error);
    if (!store) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ScoreService service(*store, (folder / "motd.txt").string());
    // Every cycle's game, stepped once beforehand to learn its record.
    std::vector<honest_replays::HonestGame> games;
    std::unique_ptr<ReplayVerifier> verifier;
    if (verify) {
        const ReplayChecker checker = MakeGameReplayChecker(HERON_DATA_DIR, error);
        if (!checker) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        for (int c = 0; c < clients; ++c)
            for (int k = 0; k < cycles; ++k)
                games.push_back(honest_replays::PlayHonestly(
                    checker, honest_replays::SweepingGame(c % 3, 3600, 40 + c * cycles + k), "L" + std::to_string(c),
                    63900000000 + c * cycles + k));
        verifier = std::make_unique<ReplayVerifier>(*store, checker, 64);
        service.UseReplays(verifier.get(), true);
    }
    std::atomic<int> busy{0};
    FrontOptions options;
    options.listenAddress = "127.0.0.1";
    options.port = 0;
    options.requestsPerSecond = 0;      // every client comes from 127.0.0.1 here
    options.connectionsPerAddress = 1000;
    ScoreFront front(service, options);
    const int port = front.Bind();
    if (port <= 0) return 1;
    std::thread serving([&front] { front.Serve(); });

    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    std::mutex mutex;
    std::vector<Sample> samples;
    std::vector<Accepted> accepted;
    std::atomic<int> timedOut{0};
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int c = 0; c < clients; ++c) {
        workers.emplace_back([&, c] {
            const std::string name = "load" + std::to_string(c), password = "secret" + std::to_string(c);
            const std::string credentials = CredentialLayer(name, password);
            auto timed = [&](int kind, const std::string& request, auto&& good) {
                const auto before = Clock::now();
                const std::string body = Body(Exchange(port, request));
                const auto after = Clock::now();
                const double ms = std::chrono::duration<double, std::milli>(after - before).count();
                const bool ok = good(body);
                std::lock_guard lock(mutex);
                samples.push_back({kind, ms, ok, before, after});
                return ok;
            };
            const auto login = [&] {
                timed(0, GameGet("/zidedor/login.php?week=290&input=" + Scramble(name + "|" + credentials)),
                      [](const std::string& b) { return b.rfind("Welcome!|", 0) == 0 || b.rfind("Password Correct|", 0) == 0; });
            };
            if (!only.empty()) login();
            for (int k = 0; k < cycles; ++k) {
                if (Clock::now() > deadline) {
                    ++timedOut;
                    return;
                }
                if (only.empty()) login();
                const int mode = c % 3;
                int64_t score = int64_t(c) * 1000 + k;
                std::string record = RecordText(score, "L" + std::to_string(c), mode, 63900000000 + score);
                const honest_replays::HonestGame* game = verify ? &games[size_t(c * cycles + k)] : nullptr;
                if (game) {
                    score = game->record.score;
                    record = honest_replays::RecordTextOf(game->record);
                }
                const std::string payload = Scramble(name + "|" + credentials + "|" + record);
                if ((only != "table" || k == 0) && timed(1, GameGet("/zidedor/scores.php?Week=290&Input=" + payload),
                          [](const std::string& b) { return b == "OK"; })) {
                    std::lock_guard lock(mutex);
                    accepted.push_back({mode, score, "L" + std::to_string(c)});
                }
                if (game) {
                    const std::string post = "POST //zidedor/replay.php?Week=290&Input=" + payload +
                                             " HTTP/1.0\nContent-Type: application/octet-stream\nContent-Length: " +
                                             std::to_string(game->bytes.size()) + "\n\n" + game->bytes;
                    timed(3, post, [&busy](const std::string& b) {
                        if (b == "BUSY") ++busy;
                        return b == "QUEUED";
                    });
                }
                if (only != "submit")
                    timed(2, GameGet("/zidedor/tables/290/" + std::to_string(mode) + ".txt"),
                      [](const std::string& b) { return b.find('|') != std::string::npos; });
            }
        });
    }
    for (auto& w : workers) w.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    front.Stop();
    serving.join();
    double drained = 0;
    if (verifier) {
        verifier->WaitIdle();
        drained = std::chrono::duration<double>(Clock::now() - start).count() - elapsed;
    }

    int missing = 0;
    for (const Accepted& a : accepted) missing += store->CountRecords(290, a.table, a.score, a.name) == 1 ? 0 : 1;

    const char* kinds[] = {"login", "submit", "table", "replay"};
    std::vector<double> all;
    std::printf("clients %d, cycles %d, %zu requests in %.2f s: %.1f requests/s\n", clients, cycles, samples.size(),
                elapsed, static_cast<double>(samples.size()) / elapsed);
    for (int kind = 0; kind < (verify ? 4 : 3); ++kind) {
        std::vector<double> ms;
        int failed = 0;
        // The rate over the span from the first of these requests to the end of the last.
        Clock::time_point first = Clock::time_point::max(), last = Clock::time_point::min();
        for (const Sample& s : samples) {
            if (s.kind != kind) continue;
            ms.push_back(s.ms);
            failed += s.ok ? 0 : 1;
            first = std::min(first, s.began);
            last = std::max(last, s.ended);
        }
        all.insert(all.end(), ms.begin(), ms.end());
        const double span = ms.empty() ? 0 : std::chrono::duration<double>(last - first).count();
        std::printf("  %-6s %5zu requests (%.0f/s over their %.2f s), %d failed, median %.1f ms, p99 %.1f ms\n",
                    kinds[kind], ms.size(), span > 0 ? static_cast<double>(ms.size()) / span : 0.0, span, failed,
                    Percentile(ms, 0.5), Percentile(ms, 0.99));
    }
    std::printf("  all    median %.1f ms, p99 %.1f ms\n", Percentile(all, 0.5), Percentile(all, 0.99));
    std::printf("accepted submissions %zu, missing from the database %d, clients stopped by the time limit %d\n",
                accepted.size(), missing, timedOut.load());
    if (verifier) {
        const auto counts = verifier->counts();
        size_t listed = 0;
        for (int table = 0; table < 3; ++table) listed += store->TopVerifiedRecords(290, table, kTableRows).size();
        std::printf("replays verified %llu, refused %llu, answered busy %d; the checks ended %.2f s after the last"
                    " answer; %zu records listed in the three verified tables\n",
                    static_cast<unsigned long long>(counts.kept), static_cast<unsigned long long>(counts.refused),
                    busy.load(), drained, listed);
        verifier.reset();
    }
    store.reset();
    std::filesystem::remove_all(folder);
    return missing == 0 ? 0 : 1;
}
