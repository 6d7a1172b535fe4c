/*
 * Reads the command line and either answers it at once or runs the game. A bad option is reported
 * on standard error and returns 2, and --help or --version prints its text and returns 0. Each
 * replay request returns the code of its own command. Any other request goes through StartUp, the
 * title screen and then ClosingScreen, which ends the process itself, so the last path returns
 * nothing.
 */
#include "program/program_entry.h"

#include <iostream>
#include <string>

#include "display/frame.h"
#include "platform/graphics.h"
#include "program/closing_screen.h"
#include "program/replay_commands.h"
#include "program/startup.h"
#include "program/title_screen.h"
#include "shell/command_line.h"
#include "shell/identity.h"
#include "shell/log.h"

int Main(int argc, const char* const* argv) {
    // Handed over first, before any branch below can run.
    PlugInClosingScreen(ClosingScreen);
    std::string optionError;
    CommandLineRequest request;
    if (!ReadCommandLine(argc, argv, optionError, request)) {
        std::cerr << GameTitle() << ": " << optionError << "\n";
        return 2;
    }
    // Answered before any window, folder or file is touched.
    if (request == CommandLineRequest::Help || request == CommandLineRequest::Version) {
        std::cout << (request == CommandLineRequest::Help ? UsageText() : VersionLine()) << std::flush;
        return 0;
    }
    // The replay branches read globals that ReadCommandLine filled. A WatchReplay with a GIF name
    // renders instead of opening a window, so that test must come before the plain watch.
    if (request == CommandLineRequest::CheckReplay) return CheckReplayCommand(replayFileOption);
    if (request == CommandLineRequest::WatchReplay && !gifFileOption.empty())
        return RenderReplayCommand(GifRequest{replayFileOption, gifFileOption, gifFromMs, gifLengthMs, gifScale});
    if (request == CommandLineRequest::WatchReplay) return WatchReplayCommand(replayFileOption, gifFileOption);
    if (request == CommandLineRequest::WatchOnlineReplay) return WatchOnlineReplayCommand(onlineReplayPath, onlineReplayRank);
    // A failed start-up closes the log and the platform here, because the closing screen that
    // would otherwise do this never runs.
    if (!StartUp()) {
        CloseLog();
        platform::ShutdownPlatform();
        return 1;
    }
    TitleScreen();
    // ClosingScreen is [[noreturn]], so the missing return after it is never reached.
    ClosingScreen();
}
