// Password guessing must not starve the server: few hashes at once, accounts
// that keep failing refused without a hash, new names limited per address.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "login_guard.h"
#include "server_fixture.h"
#include "support/loopback_exchange.h"

namespace {

using namespace server_testing;
using namespace std::chrono_literals;

constexpr int kWeek = 290;

// The guard calls Function's lambda, which captures this. The FakeClock must outlive the guard,
// and moving now moves the guard's time.
struct FakeClock {
    LoginGuard::Clock::time_point now{std::chrono::hours(1000)};
    std::function<LoginGuard::Clock::time_point()> Function() {
        return [this] { return now; };
    }
};

TEST(LoginGuardTest, AnAccountThatKeepsFailingIsRefusedForATimeThatDoublesAndASuccessForgivesIt) {
    FakeClock clock;
    LoginLimits limits;
    limits.freeFailures = 3;
    limits.firstLock = 10s;
    limits.longestLock = 35s;
    LoginGuard guard(limits, clock.Function());
    // Failures are noted as "alice" but checked as "Alice" and "ALICE", so the count is kept by
    // name without regard to case.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(guard.Locked("Alice"));
        guard.Failed("alice");
    }
    EXPECT_FALSE(guard.Locked("ALICE")) << "the free failures lock nothing";
    const struct {
        std::chrono::seconds lock;
    } steps[] = {{10s}, {20s}, {35s}, {35s}};  // doubled each time, up to the longest
    for (const auto& step : steps) {
        guard.Failed("alice");
        EXPECT_TRUE(guard.Locked("Alice"));
        // One second short of the lock the account is still refused, and at exactly the lock time
        // it is free again.
        clock.now += step.lock - 1s;
        EXPECT_TRUE(guard.Locked("alice"));
        EXPECT_FALSE(guard.Locked("bobby")) << "others are not touched";
        clock.now += 1s;
        EXPECT_FALSE(guard.Locked("alice"));
    }
    // Passed clears the count, so one new failure is again within the free ones.
    guard.Passed("alice");
    guard.Failed("alice");
    EXPECT_FALSE(guard.Locked("alice")) << "a passed login starts the count afresh";
    // Failures an hour apart are forgiven too.
    for (int k = 0; k < 3; ++k) {
        clock.now += 2h;
        guard.Failed("carol");
    }
    // This fourth failure would lock if the earlier three still counted, so each of them has
    // lapsed.
    guard.Failed("carol");
    EXPECT_FALSE(guard.Locked("carol"));
}

TEST(LoginGuardTest, OnlySoManyHashesRunAtOnceAndATurnEndsWithItsHolder) {
    LoginLimits limits;
    limits.hashesAtOnce = 2;
    LoginGuard guard(limits);
    {
        // A turn tests true while the guard had room for it. The guard takes it back when the
        // holder is destroyed.
        auto first = guard.TakeHashTurn();
        auto second = guard.TakeHashTurn();
        EXPECT_TRUE(first);
        EXPECT_TRUE(second);
        EXPECT_FALSE(guard.TakeHashTurn());
        auto moved = std::move(first);
        EXPECT_FALSE(guard.TakeHashTurn()) << "a moved turn is still held";
    }
    // Leaving the scope destroyed both held turns, so room is free again.
    EXPECT_TRUE(guard.TakeHashTurn());
}

TEST(LoginGuardTest, NewNamesAreLimitedPerAddress) {
    LoginLimits limits;
    limits.registrationBurst = 3;
    limits.registrationsPerHour = 3;
    LoginGuard guard(limits);
    // The burst of 3 is used up at one address. The fourth is refused, and another address keeps
    // its own allowance.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(guard.MayRegister("10.0.0.1"));
    EXPECT_FALSE(guard.MayRegister("10.0.0.1"));
    EXPECT_TRUE(guard.MayRegister("10.0.0.2"));
    EXPECT_TRUE(guard.MayRegister("")) << "a caller in the process is not a client";
}

class GuardedServiceTest : public ServiceTest {
protected:
    void Guarded(LoginLimits limits) {
        // Replaces the fixture's service with one on the same store and message file, using cheap
        // hashing and the given limits.
        service = std::make_unique<ScoreService>(*store, motd.string(), kCheapCost, limits);
    }
};

TEST_F(GuardedServiceTest, GuessesAtOneAccountAreRefusedUnhashedWhileItsPlayerPlaysOn) {
    LoginLimits limits;
    limits.freeFailures = 3;
    limits.firstLock = 3600s;
    Guarded(limits);
    ASSERT_EQ(service->Login(kWeek, LoginPayload("alice", "secret")).text.rfind("Welcome!", 0), 0u);
    // All four wrong guesses are still hashed and refused. The fourth is past the 3 free failures
    // and starts a one-hour lock.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(service->Login(kWeek, LoginPayload("alice", "guess")).text, "WRONG PASSWORD");
    // The fourth failure was past the free ones: the next guesses go unhashed.
    const ServiceReply locked = service->Login(kWeek, LoginPayload("alice", "guess"));
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.text, "TOO MANY TRIES");
    // A submission carries a login, so the lock refuses it too, before any password check.
    EXPECT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "guess", RecordText(9, "Al"))).text, "TOO MANY TRIES");
    // Only alice's name is locked, and a new player still registers.
    EXPECT_EQ(service->Login(kWeek, LoginPayload("bobby", "secret")).text.rfind("Welcome!", 0), 0u);
}

TEST_F(GuardedServiceTest, APlayerWhoPassedLatelyIsNotLockedOutByAnotherOnesGuesses) {
    LoginLimits limits;
    limits.freeFailures = 1;
    limits.firstLock = 3600s;
    Guarded(limits);
    service->Login(kWeek, LoginPayload("alice", "secret"));
    ASSERT_EQ(service->Login(kWeek, LoginPayload("alice", "secret")).status, 200);
    // With one free failure, these guesses lock alice for an hour.
    for (int k = 0; k < 3; ++k) service->Login(kWeek, LoginPayload("alice", "guess"));
    EXPECT_EQ(service->Login(kWeek, LoginPayload("alice", "guess")).text, "TOO MANY TRIES");
    // The submission with the right password is answered "OK" while wrong guesses get "TOO MANY
    // TRIES".
    EXPECT_EQ(service->Submit(kWeek, SubmissionPayload("alice", "secret", RecordText(9, "Al"))).text, "OK");
}

TEST_F(GuardedServiceTest, RegistrationsFromOneAddressAreLimited) {
    LoginLimits limits;
    limits.registrationBurst = 2;
    limits.registrationsPerHour = 2;
    Guarded(limits);
    EXPECT_EQ(service->Login(kWeek, LoginPayload("first", "secret"), "10.1.1.1").status, 200);
    EXPECT_EQ(service->Login(kWeek, LoginPayload("second", "secret"), "10.1.1.1").status, 200);
    const ServiceReply third = service->Login(kWeek, LoginPayload("third", "secret"), "10.1.1.1");
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.text, "TOO MANY NEW NAMES");
    // The refused registration creates no account.
    EXPECT_FALSE(store->FindAccount("third"));
    EXPECT_EQ(service->Login(kWeek, LoginPayload("first", "secret"), "10.1.1.1").status, 200) << "returning is not limited";
    // The third name registers from another address, which has its own allowance.
    EXPECT_EQ(service->Login(kWeek, LoginPayload("third", "secret"), "10.2.2.2").status, 200);
}

// Over HTTP: clients at many addresses guess at once while a player reads tables.
class GuessingFloodTest : public RunningFrontTest {};

TEST_F(GuessingFloodTest, TableReadsAreAnsweredWhileGuessesFloodTheLogins) {
    LoginLimits limits;
    limits.hashesAtOnce = 1;
    // Only one hash runs at a time, so concurrent guesses must wait or be turned away.
    limits.freeFailures = 1 << 30;  // no account locks: every guess asks for a hash
    // Real hashes: the flood must cost what it costs on a server.
    service = std::make_unique<ScoreService>(*store, motd.string(), kDefaultPasswordCost, limits);
    service->Login(kWeek, LoginPayload("alice", "secret"));
    FrontOptions options;
    options.workerThreads = 4;
    Start(options);
    std::atomic<bool> flooding{true};
    std::atomic<int> guesses{0}, busy{0};
    std::vector<std::thread> guessers;
    for (int g = 0; g < 6; ++g) {
        guessers.emplace_back([&, g] {
            const std::string name = "victim" + std::to_string(g);
            const std::string from = "127.0.0." + std::to_string(10 + g);
            // Each victim is created through the service directly, so the guesses that follow test
            // existing accounts.
            service->Login(kWeek, LoginPayload(name, "secret"));
            for (int k = 0; flooding; ++k) {
                const std::string answer = loopback::ExchangeFrom(
                    port, from.c_str(),
                    loopback::GameGet("/zidedor/login.php?week=290&input=" + LoginPayload(name, "guess" + std::to_string(k % 3))));
                ++guesses;
                if (answer.rfind("HTTP/1.1 503", 0) == 0) ++busy;
            }
        });
    }
    int answered = 0;
    for (int k = 0; k < 40; ++k) {
        const std::string table = loopback::Exchange(port, loopback::GameGet("/zidedor/tables/290/0.txt"));
        answered += table.rfind("HTTP/1.1 200", 0) == 0;
        // Spacing the 40 reads by 10 ms keeps the flood running the whole time they are made.
        std::this_thread::sleep_for(10ms);
    }
    flooding = false;
    // The flag is dropped first, then each thread finishes its current exchange and is joined.
    for (std::thread& t : guessers) t.join();
    EXPECT_EQ(answered, 40) << "every table read is answered";
    EXPECT_GT(busy.load(), 0) << "guesses beyond the one hash at a time are answered at once";
    // The number of guesses made is stored in the test's output for reference, with no bound on
    // it.
    RecordProperty("guesses", guesses.load());
}

}  // namespace
