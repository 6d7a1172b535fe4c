#include "shell/command_line.h"

#include "scores/online.h"
#include "shell/identity.h"

namespace {

constexpr const char* kScoreServerOption = "--score-server";

// "host", "host:port" or "[v6 address]:port"; false when the port is no number from 1 to 65535.
bool SplitHostAndPort(const std::string& text, std::string& host, int& port) {
    host = text;
    port = 80;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            portText = text.substr(close + 2);
            if (portText.empty()) return false;
        }
    } else if (const size_t colon = text.find(':'); colon != std::string::npos) {
        if (text.find(':', colon + 1) != std::string::npos) return true;  // a bare IPv6 address
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        if (portText.empty()) return false;
    }
    if (!portText.empty()) {
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
        port = std::stoi(portText);
        if (port < 1 || port > 65535) return false;
    }
    return !host.empty();
}

}  // namespace

bool ReadCommandLine(int argc, const char* const* argv, std::string& error, CommandLineRequest& request) {
    request = CommandLineRequest::Play;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        std::string value;
        if (option == "--help" || option == "-h") {
            request = CommandLineRequest::Help;
            return true;
        }
        if (option == "--version") {
            request = CommandLineRequest::Version;
            return true;
        }
        if (option == kScoreServerOption) {
            if (i + 1 >= argc) {
                error = std::string(kScoreServerOption) + " needs a server: " + kScoreServerOption + " HOST[:PORT]";
                return false;
            }
            value = argv[++i];
        } else if (option.rfind(std::string(kScoreServerOption) + "=", 0) == 0) {
            value = option.substr(std::string(kScoreServerOption).size() + 1);
        } else {
            error = "unknown option " + option + " (" + ProgramName() + " --help lists the options)";
            return false;
        }
        std::string host;
        int port = 80;
        if (!SplitHostAndPort(value, host, port)) {
            error = "not a score server: " + value + " (give HOST or HOST:PORT, the port from 1 to 65535)";
            return false;
        }
        scoreServerHost = host;
        scoreServerPort = port;
        onlineEnabled = 1;
    }
    return true;
}

bool ReadCommandLine(int argc, const char* const* argv, std::string& error) {
    CommandLineRequest request;
    if (!ReadCommandLine(argc, argv, error, request)) return false;
    if (request == CommandLineRequest::Play) return true;
    error = "this program does not take --help or --version";
    return false;
}

// The program's name, its title and its one-line summary come from the game's identity.
std::string UsageText() {
    const std::string program = ProgramName();
    return "Usage: " + program + " [--score-server HOST[:PORT]]\n"
           "       " + program + " --help | --version\n"
           "\n" +
           GameTitle() + ", " + Identity().summary + "\n" +
           "Without options it plays offline.\n"
           "\n"
           "  --score-server HOST[:PORT]  share scores through the score server at HOST\n"
           "                              (port 80 when none is given; write an IPv6\n"
           "                              address with a port as [ADDRESS]:PORT)\n"
           "  -h, --help                  show this help and exit\n"
           "  --version                   show the name and version and exit\n"
           "\n"
           "Settings, scores, screenshots and the log (Debug.txt) are kept in the Files\n"
           "folder beside the program; an installed game keeps them in\n"
           "$XDG_DATA_HOME/" + PlayerFolderName() + " (~/.local/share/" + PlayerFolderName() + " when\n"
           "XDG_DATA_HOME is not set).\n"
           "\n"
           "Exit codes: 0 closed normally, 1 no display could be opened, 2 a mistake on\n"
           "the command line.\n";
}

std::string VersionLine() { return ProgramName() + " (" + GameTitle() + ") " + HERON_VERSION + "\n"; }
