// The score server's replay checks, as fast as they go: one-minute games
// (3,600 frames of a sweeping diver, each with its own turn length so every
// replay is another game), first stepped by the checker alone, then offered
// to the verifier, which steps each again, matches it with its record and
// keeps both in the database (one transaction, on the disk, per replay).
//   bench_replay_verify [--replays N (1-5000)]
// It prints replays per second for both, then what a flood of hour-long
// replays from one account does to another's; it talks to nothing and keeps nothing.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "game_replay_check.h"
#include "replay_verifier.h"
#include "sqlite_store.h"
#include "support/honest_replays.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

ReplayJob JobOf(int64_t account, const honest_replays::HonestGame& game, const std::string& address = "") {
    ReplayJob job;
    job.accountId = account;
    job.address = address;
    job.week = 290;
    job.table = game.record.mode;
    job.record = game.record;
    job.bytes = game.bytes;
    return job;
}

// One account posts hour-long replays of waiting on the perch (the costliest
// a replay can be) from eight addresses, as fast as it can, while another
// posts a one-minute game: how the queue answers the flood, and how long the
// honest game waits for its check.
void MeasureFlood(ScoreStore& store, const ReplayChecker& checker, const honest_replays::HonestGame& honest) {
    store.CreateAccount("flood", "not a hash");
    const int64_t flooder = store.FindAccount("flood")->id, player = store.FindAccount("bench")->id;
    Replay waiting = honest.replay;
    waiting.frames.assign(kReplayMaxFrames, 0);
    waiting.score = 0;
    const std::string hourBytes = EncodeReplay(waiting);
    const auto stepOne = Clock::now();
    checker(hourBytes);
    const double hourCost = SecondsSince(stepOne);

    ReplayVerifier verifier(store, checker, CheckShares{}, MakeGameReplayHeaderReader());
    std::mutex mutex;
    Clock::time_point honestChecked{};
    verifier.OnChecked([&](const ReplayJob& job, const char*) {
        std::lock_guard lock(mutex);
        if (job.accountId == player) honestChecked = Clock::now();
    });
    int answers[4] = {};
    honest_replays::HonestGame hour = honest;
    hour.bytes = hourBytes;
    for (int k = 0; k < 200; ++k)
        ++answers[int(verifier.Offer(JobOf(flooder, hour, "10.0.0." + std::to_string(k % 8))))];
    const auto offered = Clock::now();
    const auto honestAnswer = verifier.Offer(JobOf(player, honest, "10.9.9.9"));
    verifier.WaitIdle();
    std::printf("a flood of 200 hour-long replays from one account, then another's one-minute game:\n");
    std::printf("  one hour-long replay costs %.0f ms to step\n", 1000 * hourCost);
    std::printf("  the flood's answers: %d queued, %d busy, %d over its hour's budget, %d refused\n",
                answers[int(ReplayVerifier::Offered::Queued)], answers[int(ReplayVerifier::Offered::Busy)],
                answers[int(ReplayVerifier::Offered::OverBudget)], answers[int(ReplayVerifier::Offered::Refused)]);
    std::printf("  the one-minute game: %s, checked %.0f ms after it was offered\n",
                honestAnswer == ReplayVerifier::Offered::Queued ? "queued" : "NOT QUEUED",
                1000 * std::chrono::duration<double>(honestChecked - offered).count());
}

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
    // One account sends them all here: its share of the queue and of the hour is the whole.
    CheckShares shares;
    shares.queued = shares.perAccount = size_t(count);
    shares.framesPerHour = frames;
    ReplayVerifier verifier(*store, checker, shares);
    const auto verifying = Clock::now();
    for (const auto& game : games) verifier.Offer(JobOf(account, game));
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
    honest_replays::HonestGame other = games.front();
    other.record.timestamp += 1000000;  // a record of its own
    MeasureFlood(*store, checker, other);
    store.reset();
    std::filesystem::remove_all(folder);
    return counts.kept == size_t(count) ? 0 : 1;
}
