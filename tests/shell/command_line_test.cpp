/*
 * Checks how ReadCommandLine turns arguments into a request and into the shared score-server,
 * replay and clip globals, and how Main answers help, version and mistakes. Each table-driven test
 * builds argv with the program name first, so real options start at index 1. It then compares the
 * return value, the error text and the globals the reader sets. Those globals outlive a call, so
 * ForgetScoreServer puts the score server back to its off state before cases and after tests that
 * can switch it on. Main is run with standard output and standard error captured, so its exit code
 * and exact text can be checked.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/graphics.h"
#include "platform/system.h"
#include "program/program_entry.h"
#include "scores/online.h"
#include "shell/identity.h"
#include "support/temp_folder.h"

namespace {

// Restores the score-server globals to the values the tables treat as untouched: off, no host,
// port 80. Without it a case that turns the service on would leak into the next case's
// expectations.
void ForgetScoreServer() {
    onlineEnabled = 0;
    scoreServerHost.clear();
    scoreServerPort = 80;
}

TEST(CommandLineTest, TheScoreServerOptionSwitchesTheServiceOn) {
    using Request = CommandLineRequest;
    // Each case gives the arguments after the program name, whether reading succeeds, and the
    // score-server state and request expected afterwards.
    const struct {
        std::vector<const char*> args;
        bool ok;
        int enabled;
        std::string host;
        int port;
        // Defaults to Play so only the help and version cases need to name their request.
        Request request = Request::Play;
    } cases[] = {
        {{}, true, 0, "", 80},
        {{"--score-server", "scores.example.org"}, true, 1, "scores.example.org", 80},
        {{"--score-server", "127.0.0.1:8299"}, true, 1, "127.0.0.1", 8299},
        {{"--score-server=localhost:1"}, true, 1, "localhost", 1},
        {{"--score-server", "[::1]:8080"}, true, 1, "::1", 8080},
        {{"--score-server", "::1"}, true, 1, "::1", 80},
        {{"--score-server"}, false, 0, "", 80},
        {{"--score-server", "host:0"}, false, 0, "", 80},
        {{"--score-server", "host:65536"}, false, 0, "", 80},
        {{"--score-server", "host:8o"}, false, 0, "", 80},
        {{"--score-server", "host:"}, false, 0, "", 80},
        {{"--score-server", ":80"}, false, 0, "", 80},
        {{"--fullscreen"}, false, 0, "", 80},
        // --help and --version answer at once; a mistake before them still counts.
        {{"--help"}, true, 0, "", 80, Request::Help},
        {{"-h"}, true, 0, "", 80, Request::Help},
        {{"--version"}, true, 0, "", 80, Request::Version},
        {{"--help", "--no-such-option"}, true, 0, "", 80, Request::Help},
        {{"--version", "--help"}, true, 0, "", 80, Request::Version},
        {{"--score-server", "host:81", "--help"}, true, 1, "host", 81, Request::Help},
        {{"--no-such-option", "--help"}, false, 0, "", 80},
        {{"--help=all"}, false, 0, "", 80},
        {{"--versions"}, false, 0, "", 80},
    };
    // For example --score-server [::1]:8080 must give host ::1 and port 8080 with the brackets
    // dropped, while a bare ::1 is taken whole as the host with port 80. Ports 0 and 65536, a port
    // of 8o, an empty port and an empty host all fail and leave the defaults. Options before
    // --help are applied, so host:81 stays set there.
    for (const auto& c : cases) {
        ForgetScoreServer();
        std::vector<const char*> argv{"OneHeronWren"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        // Seeded with a value the Play and Help cases don't expect, so a successful read that
        // never sets the request is caught.
        Request request = Request::Version;
        // Labels failures with the last argument, or (none) for the empty case, because back() on
        // an empty vector is not allowed.
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(ReadCommandLine(int(argv.size()), argv.data(), error, request), c.ok) << shown;
        // Success and an empty error go together: a failure must explain itself and a success must
        // leave no message.
        EXPECT_EQ(error.empty(), c.ok) << shown;
        // The request is compared only on success; after a failure its value is not checked.
        if (c.ok) {
            EXPECT_EQ(request, c.request) << shown;
        }
        // The globals are checked on failure too, and every failing case expects the untouched
        // defaults.
        EXPECT_EQ(onlineEnabled, c.enabled) << shown;
        EXPECT_EQ(scoreServerHost, c.host) << shown;
        EXPECT_EQ(scoreServerPort, c.port) << shown;
    }
    // Leaves the globals off for the tests that follow.
    ForgetScoreServer();
}

// The whole program's answer: the text on standard output, exit code 0, and
// nothing opened or written (no window, no change of folder, no log, no
// Setup.ini).
TEST(CommandLineTest, HelpAndVersionAnswerBeforeAnythingIsOpened) {
    const struct {
        const char* option;
        const char* starts;
    } cases[] = {
        {"--help", "Usage: OneHeronWren [--score-server HOST[:PORT]]\n"},
        {"-h", "Usage: OneHeronWren [--score-server HOST[:PORT]]\n"},
        {"--version", "OneHeronWren (One Heron Wren) "},
    };
    // Each option runs the whole of Main in its own temporary folder, so the folder staying empty
    // shows that nothing was written.
    for (const auto& c : cases) {
        testing_support::TempFolder folder;
        const std::string before = platform::CurrentDir();
        const char* argv[] = {"OneHeronWren", c.option};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = Main(2, argv);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0) << c.option;
        // rfind from position 0 matches only at the very start, so this is a starts-with check on
        // the answer.
        EXPECT_EQ(out.rfind(c.starts, 0), 0u) << c.option << ": " << out;
        // The whole answer must end in a newline.
        EXPECT_EQ(out.back(), '\n') << c.option;
        EXPECT_EQ(err, "") << c.option;
        // No display may have been opened, which shows the answer came before graphics start-up.
        EXPECT_FALSE(platform::DisplayIsOpen()) << c.option;
        EXPECT_EQ(platform::CurrentDir(), before) << c.option;
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << c.option;
    }
    // Main may have read the command line into the globals, so they are put back.
    ForgetScoreServer();
}

// A mistyped option must give exit code 2, nothing on standard output, and one line on standard
// error naming the option and pointing to --help.
TEST(CommandLineTest, AMistakeIsToldOnStandardErrorWithExitCode2) {
    testing_support::TempFolder folder;
    const char* argv[] = {"OneHeronWren", "--hlep"};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = Main(2, argv);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "One Heron Wren: unknown option --hlep (OneHeronWren --help lists the options)\n");
}

// Callers that only play take no --help or --version.
TEST(CommandLineTest, ThePlayOnlyReaderRefusesHelpAndVersion) {
    // The three-argument ReadCommandLine has no request to report help or version in, so both are
    // errors there.
    for (const char* option : {"--help", "--version"}) {
        const char* argv[] = {"OneHeronWren", option};
        std::string error;
        EXPECT_FALSE(ReadCommandLine(2, argv, error)) << option;
        EXPECT_FALSE(error.empty()) << option;
    }
    const char* argv[] = {"OneHeronWren", "--score-server", "host"};
    std::string error;
    // Plain options still work through it; this one switches the score server on, hence the reset
    // after.
    EXPECT_TRUE(ReadCommandLine(3, argv, error));
    ForgetScoreServer();
}

}  // namespace

// Replay options store their file names in replayFileOption and gifFileOption. --gif needs
// --replay, and --replay with --check-replay or --check-replay with --gif is refused. A replay
// option with no name, or an empty one after =, also fails.
TEST(CommandLineTest, ReplayOptionsNameTheirFileAndGoTogetherOnlyAsTheyCan) {
    using Request = CommandLineRequest;
    const struct {
        std::vector<const char*> args;
        bool ok;
        Request request;
        std::string replay, gif;
    } cases[] = {
        {{"--replay", "a.rpl"}, true, Request::WatchReplay, "a.rpl", ""},
        {{"--replay=a.rpl", "--gif", "a.gif"}, true, Request::WatchReplay, "a.rpl", "a.gif"},
        {{"--check-replay", "b.rpl"}, true, Request::CheckReplay, "b.rpl", ""},
        {{"--replay", "a.rpl", "--check-replay", "b.rpl"}, false, Request::Play, "", ""},
        {{"--gif", "a.gif"}, false, Request::Play, "", ""},
        {{"--check-replay", "b.rpl", "--gif", "a.gif"}, false, Request::Play, "", ""},
        {{"--replay"}, false, Request::Play, "", ""},
        {{"--replay="}, false, Request::Play, "", ""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"OneHeronWren"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        // Starts from Version so a success that never sets the request shows up.
        Request request = Request::Version;
        const std::string shown = c.args.back();
        EXPECT_EQ(ReadCommandLine(int(argv.size()), argv.data(), error, request), c.ok) << shown;
        EXPECT_EQ(error.empty(), c.ok) << shown << ": " << error;
        // Failing cases stop here: what the globals hold after a refused line is not checked.
        if (!c.ok) continue;
        EXPECT_EQ(request, c.request) << shown;
        // --replay=a.rpl and --replay a.rpl must store the same name.
        EXPECT_EQ(replayFileOption, c.replay) << shown;
        EXPECT_EQ(gifFileOption, c.gif) << shown;
    }
    ForgetScoreServer();
}

// --from and --length take seconds and are stored in milliseconds: 30 gives 30000, 1.5 gives 1500
// and 0.25 gives 250, while zero in a global means the option was not given. A value of 1.2345,
// 1., -1 or x is refused, as are a zero length and 86401. Scale 0 and 9 are refused, but 1 and 2
// are kept.
TEST(CommandLineTest, AGifCanBeAClipOfTheGameAtAFractionOfItsSize) {
    const struct {
        std::vector<const char*> args;
        bool ok;
        int fromMs, lengthMs, scale;
    } cases[] = {
        {{}, true, 0, 0, 0},
        {{"--from", "30", "--length", "8"}, true, 30000, 8000, 0},
        {{"--from=1.5", "--length=0.25", "--scale=2"}, true, 1500, 250, 2},
        {{"--scale", "1"}, true, 0, 0, 1},
        {{"--scale", "0"}, false, 0, 0, 0},
        {{"--scale", "9"}, false, 0, 0, 0},
        {{"--length", "0"}, false, 0, 0, 0},
        {{"--from", "-1"}, false, 0, 0, 0},
        {{"--from", "1.2345"}, false, 0, 0, 0},
        {{"--from", "1."}, false, 0, 0, 0},
        {{"--from", "x"}, false, 0, 0, 0},
        {{"--length", "86401"}, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Every case starts with --replay and --gif, because these options shape a gif and are
        // refused without one.
        std::vector<const char*> argv{"OneHeronWren", "--replay", "a.rpl", "--gif", "a.gif"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        CommandLineRequest request;
        const std::string shown = argv.back();
        EXPECT_EQ(ReadCommandLine(int(argv.size()), argv.data(), error, request), c.ok) << shown;
        // Refused cases are only checked for the false return.
        if (!c.ok) continue;
        EXPECT_EQ(gifFromMs, c.fromMs) << shown;
        EXPECT_EQ(gifLengthMs, c.lengthMs) << shown;
        EXPECT_EQ(gifScale, c.scale) << shown;
    }
    // Without --gif there is no clip to shape.
    const char* argv[] = {"OneHeronWren", "--replay", "a.rpl", "--from", "3"};
    std::string error;
    CommandLineRequest request;
    // Refused because no --gif is given, and the message must name --gif so the player learns what
    // is missing.
    EXPECT_FALSE(ReadCommandLine(5, argv, error, request));
    EXPECT_NE(error.find("--gif"), std::string::npos) << error;
}

// VersionLine must hold a first line naming the program and then exactly the licence line.
TEST(CommandLineTest, TheVersionSaysTheLicence) {
    const std::string version = VersionLine();
    const size_t firstEnd = version.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    // substr from just past the first newline is everything after it, so no third line may follow.
    EXPECT_EQ(version.substr(firstEnd + 1), "Free software under the zlib licence; see LICENSE.\n");
}

// --replay-online takes a path and a rank and needs --score-server anywhere on the line, before or
// after it. Path 0 or 4, rank 31 or x, or a missing rank is refused. Adding --replay or --gif is
// refused too, and path 2 is stored as 1.
TEST(CommandLineTest, AnOnlineReplayNeedsAServerAPathAndARank) {
    using Request = CommandLineRequest;
    const struct {
        std::vector<const char*> args;
        bool ok;
        int path, rank;  // as read: the path from 0
    } cases[] = {
        {{"--score-server", "h:8080", "--replay-online", "2", "5"}, true, 1, 5},
        {{"--replay-online", "3", "30", "--score-server", "h"}, true, 2, 30},
        {{"--replay-online", "1", "1"}, false, 0, 0},
        {{"--score-server", "h", "--replay-online", "0", "1"}, false, 0, 0},
        {{"--score-server", "h", "--replay-online", "4", "1"}, false, 0, 0},
        {{"--score-server", "h", "--replay-online", "1", "31"}, false, 0, 0},
        {{"--score-server", "h", "--replay-online", "1", "x"}, false, 0, 0},
        {{"--score-server", "h", "--replay-online", "1"}, false, 0, 0},
        {{"--score-server", "h", "--replay-online", "1", "1", "--replay", "a.rpl"}, false, 0, 0},
        {{"--score-server", "h", "--replay-online", "1", "1", "--gif", "a.gif"}, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Reset before each case so one case's server can't satisfy the next case's need for one.
        ForgetScoreServer();
        std::vector<const char*> argv{"OneHeronWren"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        Request request = Request::Version;
        std::string shown;
        // Joins all arguments for the label, since the last one alone doesn't tell the cases
        // apart.
        for (const char* a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(ReadCommandLine(int(argv.size()), argv.data(), error, request), c.ok) << shown;
        EXPECT_EQ(error.empty(), c.ok) << shown << ": " << error;
        if (!c.ok) continue;
        EXPECT_EQ(request, Request::WatchOnlineReplay) << shown;
        EXPECT_EQ(onlineReplayPath, c.path) << shown;
        EXPECT_EQ(onlineReplayRank, c.rank) << shown;
    }
    ForgetScoreServer();
}
