// The replay served at a rank is the game listed at that rank, in tables of
// every record and in tables of verified records alone, with verified and
// plain records mixed in one table and within one account's games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol.h"
#include "server_fixture.h"

namespace {

using namespace server_testing;

constexpr int kWeek = 290;

class ListedReplaysTest : public ServiceTest {
protected:
    int64_t Account(const std::string& name) {
        if (!store->FindAccount(name)) {
            EXPECT_TRUE(store->CreateAccount(name, "not-a-hash"));
        }
        return store->FindAccount(name)->id;
    }
    static GameRecord Record(const std::string& name, int64_t score) {
        GameRecord record;
        record.score = score;
        record.name = name;
        record.timestamp = 63900000000 + score;
        for (size_t k = 1; k <= 30; ++k) record.best[k] = int32_t(1000 * k + score);
        return record;
    }
    void Plain(const std::string& name, int64_t score) {
        ASSERT_TRUE(store->AddRecord(Account(name), kWeek, 0, Record(name, score)));
    }
    // Kept with a replay whose bytes name the game.
    void Verified(const std::string& name, int64_t score) {
        ASSERT_EQ(store->KeepVerifiedRecord(Account(name), kWeek, 0, Record(name, score), ReplayOf(name, score),
                                            "digest " + name + std::to_string(score)),
                  KeptReplay::Kept);
    }
    static std::string ReplayOf(const std::string& name, int64_t score) {
        return "RPLY " + name + " " + std::to_string(score);
    }
    // What the service serves at each rank from 1 on, "-" where it has none.
    std::vector<std::string> Served(int ranks) {
        std::vector<std::string> served;
        for (int rank = 1; rank <= ranks; ++rank) {
            const ServiceReply reply = service->ListedReplay(kWeek, 0, rank);
            served.push_back(reply.status == 200 ? reply.text : "-");
        }
        return served;
    }
};

TEST_F(ListedReplaysTest, TheReplayAtARankIsTheGameListedThereWhicheverRecordsAreListed) {
    Plain("anna", 900);  // anna's best is plain; her verified game is lower
    Verified("anna", 300);
    Verified("bert", 500);
    Plain("cleo", 700);
    Verified("dora", 100);
    Plain("dora", 50);

    EXPECT_EQ(Served(5), (std::vector<std::string>{"-", "-", ReplayOf("bert", 500), ReplayOf("dora", 100), "-"}))
        << "every record: anna 900 and cleo 700 have no replay";
    const std::string all = service->Table(kWeek, 0).text;
    EXPECT_EQ(all.rfind("900|anna|", 0), 0u) << all;

    service->UseReplays(nullptr, true);
    EXPECT_EQ(Served(4), (std::vector<std::string>{ReplayOf("bert", 500), ReplayOf("anna", 300),
                                                   ReplayOf("dora", 100), "-"}))
        << "verified records only";
    const std::vector<GameRecord> listed = store->TopVerifiedRecords(kWeek, 0, kTableRows);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1].score, 300);
    EXPECT_EQ(listed[1].best, Record("anna", 300).best) << "every best value comes back, the last too";
    EXPECT_EQ(store->TopRecords(kWeek, 0, kTableRows)[0].best, Record("anna", 900).best);
}

TEST_F(ListedReplaysTest, TheLastRowOfAFullTableHasItsReplayAndNoRankBeyondIt) {
    for (int k = 0; k <= kTableRows; ++k) Verified("player" + std::to_string(k), 1000 - k);
    Plain("plain", 5000);
    service->UseReplays(nullptr, true);
    const std::string last = "player" + std::to_string(kTableRows - 1);
    EXPECT_EQ(service->ListedReplay(kWeek, 0, kTableRows).text, ReplayOf(last, 1000 - (kTableRows - 1)));
    EXPECT_EQ(service->ListedReplay(kWeek, 0, kTableRows + 1).status, 404) << "the table lists no more rows";
    EXPECT_EQ(service->ListedReplay(kWeek, 0, 0).status, 404);
}

}  // namespace
