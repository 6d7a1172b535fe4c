/*
 * Builds the test scaffolding: temporary folders, client payloads and a service fixture. SetUp
 * prepares hashing and the scramble key before opening anything, and Reopen rebuilds store and
 * service on the same database.
 */
#include "server_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "passwords.h"
#include "protocol.h"
#include "scores/scramble.h"

namespace server_testing {

TempDir::TempDir() {
    // Shared by every instance, so two folders made in one process get distinct names; the pid
    // separates processes.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("heron-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears anything left by an earlier process that had the same pid.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string LoginPayload(const std::string& name, const std::string& password) {
    return Scramble(name + "|" + Scramble(name + "|" + password, storedKey));
}

std::string RecordText(int64_t score, const std::string& name, int mode, int64_t timestamp, const std::string& bests) {
    std::string text = std::to_string(score) + "|" + name + "|0|" + std::to_string(timestamp) + "|0|" +
                       std::to_string(mode) + "|0|0|;]*-\xA3?O27pO8%|";
    if (!bests.empty()) return text + bests;
    // With no bests given, appends thirty values, 1 to 29 then 1, joined by '|'.
    for (int k = 1; k <= 30; ++k) text += (k > 1 ? "|" : "") + std::to_string(k == 30 ? 1 : k);
    return text;
}

std::string SubmissionPayload(const std::string& name, const std::string& password, const std::string& record) {
    return Scramble(name + "|" + Scramble(name + "|" + password, storedKey) + "|" + record);
}

void ServiceTest::SetUp() {
    ASSERT_TRUE(StartPasswordHashing());
    BuildGameScrambleKey();
    motd = dir.path() / "motd.txt";
    // Holds CR LF, an empty line and a '|' inside text.
    std::ofstream(motd) << "Hello racers\r\n\r\nSecond | line\n";
    Reopen();
}

void ServiceTest::Reopen() {
    // The service keeps a reference to *store, so it is destroyed first.
    service.reset();
    store.reset();
    std::string error;
    store = OpenScoreStore(database.address(), error);
    ASSERT_TRUE(store) << error;
    service = std::make_unique<ScoreService>(*store, motd.string(), kCheapCost);
}

}  // namespace server_testing
