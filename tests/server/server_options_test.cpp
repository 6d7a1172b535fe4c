// The server program's command line: --help and --version answer on standard
// output and succeed; a mistake gets the usage on standard error and fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadFile(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    return text;
}

// The program run with these arguments; its output goes to files, so neither pipe can fill and stall it.
Outcome RunServer(std::vector<std::string> arguments) {
    char outName[] = "/tmp/heron-options-out-XXXXXX", errName[] = "/tmp/heron-options-err-XXXXXX";
    const int out = ::mkstemp(outName), err = ::mkstemp(errName);
    Outcome outcome;
    if (out < 0 || err < 0) return outcome;
    arguments.insert(arguments.begin(), HERON_SCORE_SERVER);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::lseek(out, 0, SEEK_SET);
    ::lseek(err, 0, SEEK_SET);
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    ::close(out);
    ::close(err);
    ::unlink(outName);
    ::unlink(errName);
    return outcome;
}

TEST(ServerOptionsTest, HelpAndVersionGoToStandardOutputAndMistakesToStandardError) {
    const Outcome version = RunServer({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("heron_score_server ", 0), 0u) << version.out;
    EXPECT_EQ(version.out.back(), '\n');
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << "one line";
    EXPECT_EQ(version.err, "");

    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        bool usageOnOut, usageOnErr;
    } cases[] = {
        {{"--help"}, 0, true, false},
        {{"--db", "x.db", "--help"}, 0, true, false},
        {{}, 2, false, true},                                 // --db is required
        {{"--db", "x.db", "--bogus", "1"}, 2, false, true},
        {{"--db", "x.db", "--per-address", "0"}, 2, false, true},
        {{"--db", "x.db", "--request-time"}, 2, false, true},  // a value missing
        {{"--motd", "--help"}, 2, false, true},                // a file named --help, and still no --db
        {{"--verified-only", "--help"}, 0, true, false},       // the one option without a value
        {{"--db", "x.db", "--verify-queue", "0"}, 2, false, true},
        {{"--db", "x.db", "--hashes", "0"}, 2, false, true},
        {{"--db", "x.db", "--verified-only", "--game-data"}, 2, false, true},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        const Outcome o = RunServer(c.arguments);
        EXPECT_EQ(o.exitCode, c.exitCode) << shown;
        EXPECT_EQ(o.out.rfind("usage: heron_score_server", 0) == 0, c.usageOnOut) << shown;
        EXPECT_EQ(o.err.rfind("usage: heron_score_server", 0) == 0, c.usageOnErr) << shown;
    }
}

TEST(ServerOptionsTest, VerifiedTablesWithoutTheGamesPicturesRefuseToStart) {
    // Tables that list only verified games would stay empty for ever: say so and stop.
    char folder[] = "/tmp/heron-options-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string db = std::string(folder) + "/x.db";
    // An address that cannot be bound: a server that went on would end there instead of serving.
    const Outcome outcome =
        RunServer({"--db", db, "--listen", "256.0.0.1", "--verified-only", "--game-data", folder});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("--verified-only needs the replay checks"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    ::unlink(db.c_str());
    for (const char* end : {"-wal", "-shm"}) ::unlink((db + end).c_str());
    ::rmdir(folder);
}

}  // namespace

