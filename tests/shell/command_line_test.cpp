#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "scores/online.h"
#include "shell/identity.h"

namespace {

TEST(CommandLineTest, TheScoreServerOptionSwitchesTheServiceOn) {
    const struct {
        std::vector<const char*> args;
        bool ok;
        int enabled;
        std::string host;
        int port;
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
    };
    for (const auto& c : cases) {
        onlineEnabled = 0;
        scoreServerHost.clear();
        scoreServerPort = 80;
        std::vector<const char*> argv{"OneHeronWren"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(ReadCommandLine(int(argv.size()), argv.data(), error), c.ok) << shown;
        EXPECT_EQ(error.empty(), c.ok) << shown;
        EXPECT_EQ(onlineEnabled, c.enabled) << shown;
        EXPECT_EQ(scoreServerHost, c.host) << shown;
        EXPECT_EQ(scoreServerPort, c.port) << shown;
    }
    onlineEnabled = 0;
    scoreServerHost.clear();
    scoreServerPort = 80;
}

}  // namespace
