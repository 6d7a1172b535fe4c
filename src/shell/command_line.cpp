/*
 * Reads the command line into a request and into the globals the rest of the program takes its
 * options from. ReadCommandLine walks argv once. --help and --version answer at once,
 * --replay-online takes its two numbers, and every other option is matched against a table that
 * stores its value as text; the score server is checked and applied as soon as it is read. After
 * the loop the combinations are checked, the clip options are turned into milliseconds and the
 * replay file is chosen. UsageText and VersionLine build their texts from the game's identity.
 */
#include "shell/command_line.h"

#include <charconv>

#include "platform/system.h"
#include "shell/identity.h"

namespace {

constexpr const char* kScoreServerOption = "--score-server";

// "host", "host:port" or "[v6 address]:port"; false when the port is no number from 1 to 65535.
bool SplitHostAndPort(const std::string& text, std::string& host, int& port) {
    // The defaults are the whole text as the host and port 80; the port stays 80 when the text
    // gives none.
    host = text;
    port = 80;
    std::string portText;
    // In the bracketed form, "[::1]:8080" gives host ::1 and port 8080 and "[::1]" keeps port 80,
    // while "[::1]x", "[::1]:" and a text with no closing bracket fail.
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
        // A single colon splits host from port: "host:99" gives port 99, and "host:" fails.
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        if (portText.empty()) return false;
    }
    if (!portText.empty()) {
        // At most five characters, all digits, so no sign or space reaches stoi and it cannot
        // overflow; "080" reads as 80, while "0" and "65536" fail the range.
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
        port = std::stoi(portText);
        if (port < 1 || port > 65535) return false;
    }
    // An empty host fails, as with ":80", "[]:80" or an empty text.
    return !host.empty();
}

// A whole number from lowest to highest, nothing else.
bool ReadWholeNumber(const std::string& text, int lowest, int highest, int& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars must use up the whole text, so "12x" and " 12" fail, and a value too large for
    // int reports an error rather than wrapping.
    return !text.empty() && error == std::errc() && stop == end && number >= lowest && number <= highest;
}

// Seconds as "30" or "7.5" (to thousandths), to milliseconds; at most a day.
bool ReadSeconds(const std::string& text, int& ms) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    int seconds = 0, thousandths = 0;
    // "7.5" splits into 7 and "5"; ".5" fails for its empty whole part, and "7." fails for its
    // empty fraction.
    if (whole.empty() || !ReadWholeNumber(whole, 0, 86400, seconds)) return false;
    if (point != std::string::npos) {
        if (fraction.empty() || fraction.size() > 3 || fraction.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // The fraction is padded to three digits, so "5" is 500 thousandths and "05" is 50; "7.5"
        // becomes 7500 ms.
        thousandths = std::stoi(fraction + std::string(3 - fraction.size(), '0'));
    }
    ms = seconds * 1000 + thousandths;
    // The whole part alone may reach 86400, so the total is checked again: "86400.5" fails.
    return ms <= 86400 * 1000;
}

// The clip options of --gif, read from their texts ("" when not given).
bool ReadClipOptions(const std::string& from, const std::string& length, const std::string& scale, std::string& error) {
    // Cleared first, so an option that was not given leaves its value at 0.
    gifFromMs = gifLengthMs = gifScale = 0;
    if (!from.empty() && !ReadSeconds(from, gifFromMs)) {
        error = "--from needs the seconds of play before the clip: --from SECONDS";
        return false;
    }
    // A length of 0 seconds, whether written "0" or "0.000", is refused.
    if (!length.empty() && (!ReadSeconds(length, gifLengthMs) || gifLengthMs == 0)) {
        error = "--length needs the clip's length in seconds, more than 0: --length SECONDS";
        return false;
    }
    if (!scale.empty() && !ReadWholeNumber(scale, 1, kMostGifScale, gifScale)) {
        error = "--scale needs a whole number from 1 to " + std::to_string(kMostGifScale) + ": --scale N";
        return false;
    }
    return true;
}

// The online tables list this many records.
constexpr int kOnlineTableRows = 30;

bool UseScoreServer(const std::string& text, std::string& error) {
    std::string host;
    int port = 80;
    if (!SplitHostAndPort(text, host, port)) {
        error = "not a score server: " + text + " (give HOST or HOST:PORT, the port from 1 to 65535)";
        return false;
    }
    // The globals change only after the text has parsed, and each later --score-server replaces an
    // earlier one.
    scoreServerHost = host;
    scoreServerPort = port;
    onlineEnabled = 1;
    return true;
}

}  // namespace

std::string scoreServerHost;
int scoreServerPort = 80;
std::string replayFileOption, gifFileOption;
// The GIF clip's start and length in milliseconds and its scale, each 0 when its option was not
// given.
int gifFromMs = 0, gifLengthMs = 0, gifScale = 0;
// onlineReplayPath is stored counted from 0 after parsing; onlineReplayRank stays counted from 1.
int onlineReplayPath = 0, onlineReplayRank = 0;

bool ReadCommandLine(int argc, const char* const* argv, std::string& error, CommandLineRequest& request) {
    request = CommandLineRequest::Play;
    std::string serverText, watchFile, checkFile, gifFile, fromText, lengthText, scaleText;
    // Options that take a value, as "--option VALUE" or "--option=VALUE".
    const struct {
        const char* name;
        const char* valueName;
        std::string* value;
    } valueOptions[] = {
        {kScoreServerOption, "HOST[:PORT]", &serverText},
        {"--replay", "FILE", &watchFile},
        {"--check-replay", "FILE", &checkFile},
        {"--gif", "OUT.gif", &gifFile},
        {"--from", "SECONDS", &fromText},
        {"--length", "SECONDS", &lengthText},
        {"--scale", "N", &scaleText},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // These answer at once, so options after them go unread, but an error in an earlier option
        // still returns first.
        if (option == "--help" || option == "-h") {
            request = CommandLineRequest::Help;
            return true;
        }
        if (option == "--version") {
            request = CommandLineRequest::Version;
            return true;
        }
        if (option == "--replay-online") {
            // With no path names, the range 1 to 0 refuses every number.
            const int paths = static_cast<int>(Identity().pathNames.size());
            // Both numbers must follow as separate arguments; i + 2 >= argc means at least one of
            // them is missing.
            if (i + 2 >= argc || !ReadWholeNumber(argv[i + 1], 1, paths, onlineReplayPath) ||
                !ReadWholeNumber(argv[i + 2], 1, kOnlineTableRows, onlineReplayRank)) {
                error = "--replay-online needs a path from 1 to " + std::to_string(paths) + " and a rank from 1 to " +
                        std::to_string(kOnlineTableRows) + ": --replay-online PATH RANK";
                return false;
            }
            --onlineReplayPath;
            i += 2;
            request = CommandLineRequest::WatchOnlineReplay;
            continue;
        }
        bool known = false;
        // Each entry accepts "--name VALUE" and "--name=VALUE". A later repeat of an option
        // replaces the earlier value, and an empty value such as "--gif=" is an error.
        for (const auto& o : valueOptions) {
            const std::string name = o.name;
            if (option == name) {
                if (i + 1 >= argc) {
                    error = name + " needs a value: " + name + " " + o.valueName;
                    return false;
                }
                *o.value = argv[++i];
            } else if (option.rfind(name + "=", 0) == 0) {
                *o.value = option.substr(name.size() + 1);
            } else {
                continue;
            }
            if (o.value->empty()) {
                error = name + " needs a value: " + name + " " + o.valueName;
                return false;
            }
            known = true;
            break;
        }
        if (!known) {
            error = "unknown option " + option + " (" + ProgramName() + " --help lists the options)";
            return false;
        }
        // Taken at once, as each option is read (--help after it still answers).
        if (option.rfind(kScoreServerOption, 0) == 0 && !UseScoreServer(serverText, error)) return false;
    }
    if (request == CommandLineRequest::WatchOnlineReplay) {
        if (!watchFile.empty() || !checkFile.empty() || !gifFile.empty()) {
            error = "--replay-online cannot be given with --replay, --check-replay or --gif";
            return false;
        }
        // The check comes after the loop, so --score-server may be given before or after
        // --replay-online.
        if (scoreServerHost.empty()) {
            error = "--replay-online needs a score server: --score-server HOST[:PORT] --replay-online PATH RANK";
            return false;
        }
        return true;
    }
    if (!watchFile.empty() && !checkFile.empty()) {
        error = "--replay and --check-replay cannot be given together";
        return false;
    }
    if (!gifFile.empty() && watchFile.empty()) {
        error = "--gif needs a replay to draw: --replay FILE --gif OUT.gif";
        return false;
    }
    // The joined text is empty only when none of the three options was given.
    if (gifFile.empty() && !(fromText + lengthText + scaleText).empty()) {
        error = "--from, --length and --scale shape a GIF: --replay FILE --gif OUT.gif [--from SECONDS] ...";
        return false;
    }
    if (!ReadClipOptions(fromText, lengthText, scaleText, error)) return false;
    // --replay and --check-replay were refused together above, so at most one of these lines sets
    // the request.
    if (!watchFile.empty()) request = CommandLineRequest::WatchReplay;
    if (!checkFile.empty()) request = CommandLineRequest::CheckReplay;
    replayFileOption = watchFile.empty() ? checkFile : watchFile;
    gifFileOption = gifFile;
    return true;
}

// For a program that only plays: any request other than Play, even --help or --version, becomes an
// error.
bool ReadCommandLine(int argc, const char* const* argv, std::string& error) {
    CommandLineRequest request;
    if (!ReadCommandLine(argc, argv, error, request)) return false;
    if (request == CommandLineRequest::Play) return true;
    error = "this program takes only --score-server";
    return false;
}

// The program's name, its title and its one-line summary come from the game's identity.
std::string UsageText() {
    const std::string program = ProgramName();
    return "Usage: " + program + " [--score-server HOST[:PORT]]\n"
           "       " + program + " --replay FILE [--gif OUT.gif [--from SECONDS] [--length SECONDS]\n"
           "       " + std::string(program.size(), ' ') + "                [--scale N]]\n"
           "       " + program + " --check-replay FILE\n"
           "       " + program + " --score-server HOST[:PORT] --replay-online PATH RANK\n"
           "       " + program + " --help | --version\n"
           "\n" +
           GameTitle() + ", " + Identity().summary + "\n" +
           "Without options it plays offline.\n"
           "\n"
           "  --score-server HOST[:PORT]  share scores through the score server at HOST\n"
           "                              (port 80 when none is given; write an IPv6\n"
           "                              address with a port as [ADDRESS]:PORT)\n"
           "  --replay FILE               watch a recorded game, then exit\n"
           "  --gif OUT.gif               with --replay: draw the whole game into an\n"
           "                              animated GIF instead, with no window\n"
           "  --from SECONDS              with --gif: start the GIF that far into the game\n"
           "  --length SECONDS            with --gif: make the GIF that long (to the\n"
           "                              game's end when not given)\n"
           "  --scale N                   with --gif: draw it at 1/N of the game's\n"
           "                              virtual size (1 to 8; 320x240 when not given)\n"
           "  --check-replay FILE         play a recorded game with no window and no\n"
           "                              sound and print its path, frames and score\n"
           "  --replay-online PATH RANK   fetch the replay of the record at RANK (1 to 30)\n"
           "                              of PATH's table on the score server, watch it,\n"
           "                              then exit\n"
           "  -h, --help                  show this help and exit\n"
           "  --version                   show the name and version and exit\n"
           "\n"
           "Settings, scores, replays, screenshots and the log (Debug.txt) are kept in\n" +
           platform::PlayerFilesHelp(PlayerFolderName()) +
           "\n"
           "Exit codes: 0 closed normally, 1 no display could be opened, no folder\n"
           "for the player's files could be made, a replay is damaged or does not\n"
           "give its recorded score, or the score server has no replay to watch,\n"
           "2 a mistake on the command line.\n";
}

std::string ProgramVersion() { return HERON_VERSION; }

std::string VersionLine() {
    // The name, the title in parentheses and the version on one line, followed by the licence
    // line, which ends with its own newline.
    return ProgramName() + " (" + GameTitle() + ") " + ProgramVersion() + "\n" + LicenceLine();
}

std::string LicenceLine() { return "Free software under the zlib licence; see LICENSE.\n"; }
