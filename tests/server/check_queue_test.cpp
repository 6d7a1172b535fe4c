// The replay checks are shared out fairly: a few waiting per account and per
// address, the cheapest first, and a budget of frames per account and hour.
// The replays here are stand-ins whose header says their frames ("F:1200").
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "replay_verifier.h"
#include "server_fixture.h"

namespace {

using namespace server_testing;
using namespace std::chrono_literals;

constexpr int kWeek = 290;
constexpr size_t kHour = 60 * 60 * 60;   // frames
constexpr size_t kMinute = 60 * 60;

std::string StandIn(size_t frames, const std::string& tag = "") { return "F:" + std::to_string(frames) + ":" + tag; }

ReplayHeader ReadStandIn(const std::string& bytes) {
    ReplayHeader header;
    if (bytes.rfind("F:", 0) != 0) {
        header.problem = "not a stand-in";
        return header;
    }
    header.frames = std::stoul(bytes.substr(2));
    return header;
}

// Holds every check until released, and notes the order they ran in.
class HeldChecks {
public:
    ReplayChecker Checker() {
        return [this](const std::string& bytes) {
            {
                std::lock_guard lock(mutex_);
                if (order_.empty() && !startedSet_) {
                    started_.set_value();
                    startedSet_ = true;
                }
            }
            gate_.wait();
            std::lock_guard lock(mutex_);
            order_.push_back(bytes);
            return ReplayRun{};
        };
    }
    // Returns once the first check is in hand (and held).
    void WaitForFirst() { started_.get_future().wait(); }
    void Release() { open_.set_value(); }
    std::vector<std::string> order() {
        std::lock_guard lock(mutex_);
        return order_;
    }

private:
    std::promise<void> open_, started_;
    bool startedSet_ = false;
    std::shared_future<void> gate_ = open_.get_future().share();
    std::mutex mutex_;
    std::vector<std::string> order_;
};

class CheckQueueTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        for (const char* name : {"flood", "alice", "bobby", "carol"}) service->Login(kWeek, LoginPayload(name, "secret"));
    }
    void Use(ReplayVerifier& verifier) { service->UseReplays(&verifier, true); }
    ServiceReply Send(const std::string& who, const std::string& replay, const std::string& from) {
        return service->SubmitReplay(kWeek, SubmissionPayload(who, "secret", RecordText(100, who)), replay, from);
    }
    LoginGuard::Clock::time_point now{std::chrono::hours(1000)};
};

TEST_F(CheckQueueTest, AFloodOfHourLongReplaysNeverMakesAnotherAccountsReplayWait) {
    HeldChecks held;
    ReplayVerifier verifier(*store, held.Checker(), CheckShares{}, ReadStandIn, [this] { return now; });
    Use(verifier);
    // One account, at several addresses, sends hour-long replays as fast as it can.
    std::vector<int> statuses;
    statuses.push_back(Send("flood", StandIn(kHour, "first"), "10.0.0.1").status);
    held.WaitForFirst();
    for (int k = 1; k < 50; ++k)
        statuses.push_back(Send("flood", StandIn(kHour, std::to_string(k)), "10.0.0." + std::to_string(k % 8)).status);
    EXPECT_EQ(statuses[0], 202);
    for (size_t k = 1; k < statuses.size(); ++k) EXPECT_NE(statuses[k], 202) << "replay " << k;
    // Others' one-minute games are taken, and checked before the flood's.
    EXPECT_EQ(Send("alice", StandIn(kMinute, "alice"), "10.9.9.9").text, "QUEUED");
    EXPECT_EQ(Send("bobby", StandIn(kMinute - 1, "bobby"), "10.9.9.8").text, "QUEUED");
    held.Release();
    verifier.WaitIdle();
    const std::vector<std::string> order = held.order();
    ASSERT_EQ(order.size(), 3u);
    // The first flood replay was in hand before the others came; after it, the cheapest first.
    EXPECT_EQ(order[1], StandIn(kMinute - 1, "bobby"));
    EXPECT_EQ(order[2], StandIn(kMinute, "alice"));
}

TEST_F(CheckQueueTest, EachAccountAndAddressMayHaveOnlyAFewWaiting) {
    HeldChecks held;
    CheckShares shares;
    shares.perAccount = 2;
    shares.perAddress = 3;
    ReplayVerifier verifier(*store, held.Checker(), shares, ReadStandIn, [this] { return now; });
    Use(verifier);
    EXPECT_EQ(Send("alice", StandIn(10, "in hand"), "10.0.0.1").status, 202);
    held.WaitForFirst();
    const struct {
        const char* who;
        const char* from;
        int status;
    } sends[] = {
        {"alice", "10.0.0.1", 202}, {"alice", "10.0.0.1", 202},
        {"alice", "10.0.0.2", 503},  // the account has two waiting, from wherever
        {"bobby", "10.0.0.1", 202},  // the address's third
        {"carol", "10.0.0.1", 503},  // the address has three waiting
        {"carol", "10.0.0.2", 202},
    };
    int k = 0;
    for (const auto& send : sends) {
        const ServiceReply reply = Send(send.who, StandIn(10, std::to_string(++k)), send.from);
        EXPECT_EQ(reply.status, send.status) << send.who << " from " << send.from;
        if (send.status == 503) {
            EXPECT_EQ(reply.text, "BUSY");
        }
    }
    held.Release();
    verifier.WaitIdle();
    EXPECT_EQ(Send("alice", StandIn(10, "later"), "10.0.0.1").status, 202) << "checked replays free their places";
    verifier.WaitIdle();
}

TEST_F(CheckQueueTest, AnAccountGetsAnHourOfFramesCheckedAnHour) {
    ReplayVerifier verifier(*store, [](const std::string&) { return ReplayRun{}; }, CheckShares{}, ReadStandIn,
                            [this] { return now; });
    Use(verifier);
    const auto send = [&](size_t frames) {
        const ServiceReply reply = Send("alice", StandIn(frames), "10.0.0.1");
        verifier.WaitIdle();
        return reply;
    };
    EXPECT_EQ(send(kHour).status, 202);
    const ServiceReply over = send(kMinute);
    EXPECT_EQ(over.status, 429);
    EXPECT_EQ(over.text, "TOO MANY CHECKS");
    EXPECT_EQ(Send("bobby", StandIn(kHour), "10.0.0.1").status, 202) << "each account has its own budget";
    verifier.WaitIdle();
    now += 10min;  // a sixth of the budget back: enough for one more, however long
    EXPECT_EQ(send(kHour).status, 202);
    now += 50min;  // the overdraft paid back, nothing more
    EXPECT_EQ(send(kMinute).status, 429);
    now += 1min;
    EXPECT_EQ(send(kMinute).status, 202);
    now += 24h;  // a quiet day saves up an hour's budget, no more
    EXPECT_EQ(send(kHour).status, 202);
    EXPECT_EQ(send(kMinute).status, 429);
}

TEST_F(CheckQueueTest, TheQueueTakesExactlyItsPlacesWhoeverSends) {
    HeldChecks held;
    CheckShares shares;
    shares.queued = 3;
    ReplayVerifier verifier(*store, held.Checker(), shares, ReadStandIn, [this] { return now; });
    Use(verifier);
    EXPECT_EQ(Send("flood", StandIn(10, "in hand"), "10.0.0.1").status, 202);
    held.WaitForFirst();
    EXPECT_EQ(Send("alice", StandIn(10, "a"), "10.0.0.2").status, 202);
    EXPECT_EQ(Send("bobby", StandIn(10, "b"), "10.0.0.3").status, 202);
    EXPECT_EQ(Send("carol", StandIn(10, "c"), "10.0.0.4").status, 202) << "the last place";
    EXPECT_EQ(Send("flood", StandIn(10, "d"), "10.0.0.5").status, 503) << "every place taken";
    held.Release();
    verifier.WaitIdle();
    EXPECT_EQ(held.order().size(), 4u);
}

TEST_F(CheckQueueTest, AReplayTheGameCouldNotHaveMadeIsRefusedAtOnceWithItsReason) {
    HeldChecks held;
    ReplayVerifier verifier(*store, held.Checker(), CheckShares{}, ReadStandIn, [this] { return now; });
    Use(verifier);
    const ServiceReply refused = Send("alice", "RPLY-not-a-stand-in", "10.0.0.1");
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.text, "REFUSED: not a stand-in");
    held.Release();
    verifier.WaitIdle();
    EXPECT_TRUE(held.order().empty()) << "nothing was stepped";
}

}  // namespace
