#pragma once
// The score server's parts on a temporary database, and the payloads the game would send.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "http_front.h"
#include "score_service.h"
#include "store_choice.h"
#include "test_database.h"

namespace server_testing {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string LoginPayload(const std::string& name, const std::string& password);
// The game's record text: Score|Name|Badges|Timestamp|Level|GameMode|GameFlags|Quit, separator, 30 bests.
std::string RecordText(int64_t score, const std::string& name, int mode = 0, int64_t timestamp = 63900000000,
                       const std::string& bests = "");
std::string SubmissionPayload(const std::string& name, const std::string& password, const std::string& record);

// Password hashes at libsodium's least cost: the tests check behaviour, not strength.
inline constexpr PasswordCost kCheapCost{1, 8192};

class ServiceTest : public testing::Test {
protected:
    void SetUp() override;
    void Reopen();  // closes the database and opens it again
    TempDir dir;
    TestDatabase database{dir.path()};
    std::unique_ptr<ScoreStore> store;
    std::unique_ptr<ScoreService> service;
    std::filesystem::path motd;
};

// The service behind a real HTTP front on a free loopback port, served on a
// thread of its own until the test ends.
class RunningFrontTest : public ServiceTest {
protected:
    void Start(FrontOptions options) {
        options.port = 0;
        front = std::make_unique<ScoreFront>(*service, options);
        port = front->Bind();
        ASSERT_GT(port, 0);
        serving = std::thread([this] { front->Serve(); });
    }
    void TearDown() override {
        if (front) front->Stop();
        if (serving.joinable()) serving.join();
    }
    std::unique_ptr<ScoreFront> front;
    std::thread serving;
    int port = 0;
};

}  // namespace server_testing
