// The score server's replay checks, as fast as they go: one-minute games
// (3,600 frames of a sweeping diver, each with its own turn length so every
// replay is another game), first stepped by the checker alone, then offered
// to the verifier, which steps each again, matches it with its record and
// keeps both in the database (one transaction, on the disk, per replay).
//   bench_replay_verify [--replays N (1-5000)]
// It prints replays per second for both; it talks to nothing and keeps nothing.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game_replay_check.h"
#include "replay_verifier.h"
#include "sqlite_store.h"
#include "support/honest_replays.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
    int count = 300;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--replays")) count = std::clamp(std::atoi(argv[i + 1]), 1, 5000);
    std::string error;
    const ReplayChecker checker = MakeGameReplayChecker(HERON_DATA_DIR, error);
    if (!checker) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<honest_replays::HonestGame> games;
    size_t frames = 0;
    const auto stepping = Clock::now();
    for (int i = 0; i < count; ++i) {
        games.push_back(honest_replays::PlayHonestly(checker, honest_replays::SweepingGame(i % 3, 3600, 40 + i), "bench",
                                                     63900000000 + i));
        frames += games.back().replay.frames.size();
    }
    const double steppedSeconds = SecondsSince(stepping);

    const auto folder = std::filesystem::temp_directory_path() / ("heron-verify-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto store = OpenSqliteStore((folder / "scores.db").string(), error);
    if (!store || !store->CreateAccount("bench", "not a hash")) {
        std::fprintf(stderr, "the database: %s\n", error.c_str());
        return 1;
    }
    const int64_t account = store->FindAccount("bench")->id;
    ReplayVerifier verifier(*store, checker, size_t(count));
    const auto verifying = Clock::now();
    for (const auto& game : games)
        verifier.Offer({account, 290, game.record.mode, game.record, game.bytes});
    verifier.WaitIdle();
    const double verifiedSeconds = SecondsSince(verifying);
    const auto counts = verifier.counts();

    std::printf("%d one-minute replays, %.0f frames each on average, %zu bytes the largest\n", count,
                double(frames) / count,
                std::max_element(games.begin(), games.end(), [](const auto& a, const auto& b) {
                    return a.bytes.size() < b.bytes.size();
                })->bytes.size());
    std::printf("  stepped by the checker alone: %.2f s, %.1f replays/s, %.2f ms each\n", steppedSeconds,
                count / steppedSeconds, 1000 * steppedSeconds / count);
    std::printf("  verified and kept:            %.2f s, %.1f replays/s, %.2f ms each (kept %llu, refused %llu)\n",
                verifiedSeconds, count / verifiedSeconds, 1000 * verifiedSeconds / count,
                static_cast<unsigned long long>(counts.kept), static_cast<unsigned long long>(counts.refused));
    store.reset();
    std::filesystem::remove_all(folder);
    return counts.kept == size_t(count) ? 0 : 1;
}
