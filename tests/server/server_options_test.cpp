// The server program's command line: --help and --version answer on standard
// output and succeed; a mistake is named on standard error, above the usage,
// and fails.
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
        const char* fault;  // the first line of standard error names the mistake
    } cases[] = {
        {{"--help"}, 0, true, false, ""},
        {{"--db", "x.db", "--help"}, 0, true, false, ""},
        {{}, 2, false, true, "--db is missing"},
        {{"--db", "x.db", "--bogus", "1"}, 2, false, true, "unknown option --bogus"},
        {{"--db", "x.db", "--per-address", "0"}, 2, false, true, "--per-address wants a whole number from 1 to 1000000, not \"0\""},
        {{"--db", "x.db", "--request-time"}, 2, false, true, "--request-time needs a value"},
        {{"--motd", "--help"}, 2, false, true, "--db is missing"},  // a file named --help, and still no --db
        {{"--verified-only", "--help"}, 0, true, false, ""},         // the one option without a value
        {{"--db", "x.db", "--verify-queue", "0"}, 2, false, true, "--verify-queue wants"},
        {{"--db", "x.db", "--hashes", "0"}, 2, false, true, "--hashes wants"},
        {{"--db", "x.db", "--verified-only", "--game-data"}, 2, false, true, "--game-data needs a value"},
        {{"--db", "x.db", "--port", "80x"}, 2, false, true, "--port wants a whole number from 0 to 65535, not \"80x\""},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        const Outcome o = RunServer(c.arguments);
        EXPECT_EQ(o.exitCode, c.exitCode) << shown;
        EXPECT_EQ(o.out.rfind("usage: heron_score_server", 0) == 0, c.usageOnOut) << shown;
        const std::string firstLine = o.err.substr(0, o.err.find('\n'));
        const std::string rest = o.err.substr(firstLine.size() + (firstLine.size() < o.err.size() ? 1 : 0));
        EXPECT_EQ(rest.rfind("usage: heron_score_server", 0) == 0, c.usageOnErr) << shown;
        if (*c.fault) {
            EXPECT_EQ(firstLine.rfind(std::string("heron_score_server: ") + c.fault, 0), 0u) << shown << ": " << firstLine;
        }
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

