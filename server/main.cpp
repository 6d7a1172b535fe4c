// heron_score_server: the online score tables of One Heron Wren.
//   heron_score_server --db FILE|URI [--port N] [--motd FILE] [--listen ADDRESS]
//                      [--rate N] [--burst N] [--threads N] [--connections N]
//                      [--per-address N] [--request-time S] [--answer-time S]
//                      [--queue N] [--queue-time S]
//                      [--hashes N] [--verified-only] [--verify-queue N] [--game-data DIR]
//                      [--web DIR]
//   heron_score_server --help | --version
// Listens on 127.0.0.1 unless told otherwise; SIGTERM or SIGINT stops it
// after the requests in hand are answered.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "game_replay_check.h"
#include "http_front.h"
#include "passwords.h"
#include "protocol.h"
#include "replay_verifier.h"
#include "store_choice.h"

namespace {

// Filled by ReadOptions from the command line; anything not given keeps these defaults or those of
// FrontOptions.
struct Options {
    std::string db, motd = "motd.txt", gameData;
    FrontOptions front;
    bool verifiedOnly = false;
    long verifyQueue = 64;
    long hashes = 0;  // 0: a quarter of the worker threads, at least one
};

// The one option that takes no value.
constexpr const char* kVerifiedOnly = "--verified-only";

void Usage(std::ostream& out) {
    out << "usage: heron_score_server --db FILE|URI [--port N] [--motd FILE] [--listen ADDRESS]\n"
           "                          [--rate REQUESTS_PER_SECOND] [--burst N] [--threads N]\n"
           "                          [--connections N] [--per-address N] [--request-time SECONDS]\n"
           "                          [--answer-time SECONDS] [--queue N] [--queue-time SECONDS]\n"
           "                          [--hashes N] [--verified-only] [--verify-queue N] [--game-data DIR]\n"
           "                          [--web DIR]\n"
           "       heron_score_server --help | --version\n"
           "  --db FILE|URI        the SQLite database file, created when missing, or the\n"
           "                       postgresql:// address of a database several servers share\n"
           "  --port N             the port to listen on (default 8080; 0 picks a free one)\n"
           "  --motd FILE          the message of the day, up to 19 lines (default motd.txt)\n"
           "  --listen ADDRESS     the address to listen on (default 127.0.0.1)\n"
           "  --rate N             requests per second allowed per client address (default 20; 0: no limit)\n"
           "  --burst N            requests a client may send at once before the rate applies (default 40)\n"
           "  --threads N          requests served at once (default 8)\n"
           "  --connections N      connections open at once, in all (default 4096, fitted to the file limit)\n"
           "  --per-address N      connections open at once from one client address (default 16)\n"
           "  --request-time S     seconds from connect for the whole request to arrive (default 5)\n"
           "  --answer-time S      seconds for the client to take the answer (default 5)\n"
           "  --queue N            whole requests that may wait for a worker (default 256); more get 503\n"
           "  --queue-time S       seconds a request may wait for a worker before it gets 503 (default 4)\n"
           "  --hashes N           password hashes run at once (default: a quarter of --threads); more get 503\n"
           "  --verified-only      list a record only once its replay reproduced it\n"
           "  --verify-queue N     replays waiting for their check at most (default 64)\n"
           "  --game-data DIR      the game's data folder, for its pictures' shapes\n"
           "                       (default: Files beside the program, else the installed game's)\n"
           "  --web DIR            also serve the unpacked web build in DIR at / (GET only), so the\n"
           "                       page plays online against this server on the same origin\n"
           "  --help               this text\n"
           "  --version            the program's name and version\n";
}

// Base 10 only. It fails on an empty string, on trailing text ("8x" stops at 'x'), on overflow
// (strtol sets ERANGE) and on anything outside lowest to highest.
bool ReadNumber(const char* text, long lowest, long highest, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= lowest && value <= highest;
}

// Numbered options: where each goes and the range it takes.
struct NumberOption {
    const char* name;
    long lowest, highest;
    std::function<void(Options&, long)> set;
};

// Built once on first use. Only --rate and --queue accept 0; every other numbered option starts at
// 1, except --port.
const std::vector<NumberOption>& NumberOptions() {
    static const std::vector<NumberOption> options = {
        {"--port", 0, 65535, [](Options& o, long n) { o.front.port = int(n); }},
        {"--rate", 0, 1000000, [](Options& o, long n) { o.front.requestsPerSecond = double(n); }},
        {"--burst", 1, 1000000, [](Options& o, long n) { o.front.burst = double(n); }},
        {"--threads", 1, 256, [](Options& o, long n) { o.front.workerThreads = int(n); }},
        {"--connections", 1, 1000000, [](Options& o, long n) { o.front.maxConnections = int(n); }},
        {"--per-address", 1, 1000000, [](Options& o, long n) { o.front.connectionsPerAddress = int(n); }},
        {"--request-time", 1, 600, [](Options& o, long n) { o.front.readTimeoutSeconds = int(n); }},
        {"--answer-time", 1, 600, [](Options& o, long n) { o.front.answerTimeoutSeconds = int(n); }},
        {"--queue", 0, 1000000, [](Options& o, long n) { o.front.queuedRequests = int(n); }},
        {"--queue-time", 1, 600, [](Options& o, long n) { o.front.queueSeconds = int(n); }},
        {"--verify-queue", 1, 100000, [](Options& o, long n) { o.verifyQueue = n; }},
        {"--hashes", 1, 256, [](Options& o, long n) { o.hashes = n; }},
    };
    return options;
}

// False, with the option at fault named in error, on the first mistake.
bool ReadOptions(int argc, char** argv, Options& o, std::string& error) {
    // A repeated option is read again, so the last value given wins.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == kVerifiedOnly) {
            o.verifiedOnly = true;
            continue;
        }
        // Text options are taken as given, an empty string included; only --db is checked
        // afterwards.
        std::string* text = name == "--db"          ? &o.db
                            : name == "--motd"      ? &o.motd
                            : name == "--listen"    ? &o.front.listenAddress
                            : name == "--game-data" ? &o.gameData
                            : name == "--web"       ? &o.front.webFolder
                                                    : nullptr;
        const NumberOption* number = nullptr;
        for (const NumberOption& option : NumberOptions())
            if (name == option.name) number = &option;
        if (!text && !number) {
            error = "unknown option " + name;
            return false;
        }
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        // The next word is always taken as the value, even when it starts with "--". This matches
        // main's pre-scan, so "--motd --help" sets the message file.
        const char* value = argv[++i];
        if (text) {
            *text = value;
            continue;
        }
        long n = 0;
        if (!ReadNumber(value, number->lowest, number->highest, n)) {
            error = name + " wants a whole number from " + std::to_string(number->lowest) + " to " +
                    std::to_string(number->highest) + ", not \"" + value + "\"";
            return false;
        }
        number->set(o, n);
    }
    // --db is the only option that must be present; a missing one is reported only after every
    // other option has parsed.
    if (o.db.empty()) error = "--db is missing: the database to keep the scores in";
    return !o.db.empty();
}

// Every open connection is a file: take all the files the system allows this process.
void RaiseFileLimit() {
    rlimit files{};
    // If the soft limit is already at the hard one, or the query fails, nothing changes. A failed
    // setrlimit is ignored, and the front fits its connection bound to whatever limit is in force.
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
}

// The game's data: Files beside the program in a build, else where the game package installs it.
std::string DefaultGameData() {
    std::error_code failed;
    // This link exists only on Linux. On failure the error code leaves an empty path, so "Files"
    // is looked for relative to the working directory.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
    if (std::filesystem::is_directory(program / "Files", failed)) return (program / "Files").string();
    // The installed location is joined to the program's folder and normalized lexically, so ".."
    // parts fold without touching the disk.
    return (program / HERON_SERVER_INSTALLED_DATA).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    // Every other option but one takes a value, which is skipped here: "--motd --help" names a file.
    for (int i = 1; i < argc; i += std::strcmp(argv[i], kVerifiedOnly) == 0 ? 1 : 2) {
        // The pre-scan answers the first --help or --version even when other options are wrong:
        // "--port x --help" steps from 1 to 3 and prints help.
        if (std::strcmp(argv[i], "--help") == 0) {
            Usage(std::cout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "heron_score_server (One Heron Wren) " HERON_SERVER_VERSION "\n";
            return 0;
        }
    }
    Options options;
    std::string optionError;
    if (!ReadOptions(argc, argv, options, optionError)) {
        std::cerr << "heron_score_server: " << optionError << "\n";
        Usage(std::cerr);
        // Exit code 2 marks a command-line mistake; failures after parsing return 1.
        return 2;
    }
    // Raised before the front is built, so its connection bound is fitted to the larger limit.
    RaiseFileLimit();
    // The signals are taken by one waiting thread, never by a handler in the middle of a request.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocked in the main thread before any other thread exists, so every later thread inherits
    // the mask and only the stopper's sigwait ever takes these signals.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer would otherwise end the process on the next write;
    // ignored, the write just fails.
    signal(SIGPIPE, SIG_IGN);

    // libsodium must be initialized before the service hashes any password.
    if (!StartPasswordHashing()) {
        std::cerr << "heron_score_server: libsodium cannot start\n";
        return 1;
    }
    BuildGameScrambleKey();
    std::string error;
    auto store = OpenScoreStore(options.db, error);
    if (!store) {
        std::cerr << "heron_score_server: " << error << "\n";
        return 1;
    }
    LoginLimits logins;
    // Without --hashes, --threads 8 gives 2 hashes at once and --threads 3 gives max(1, 0) = 1.
    logins.hashesAtOnce = options.hashes > 0 ? int(options.hashes) : std::max(1, options.front.workerThreads / 4);
    ScoreService service(*store, options.motd, kDefaultPasswordCost, logins);
    // The checks step the game's rules: set up before any thread starts.
    ReplayChecker checker = MakeGameReplayChecker(options.gameData.empty() ? DefaultGameData() : options.gameData, error);
    std::unique_ptr<ReplayVerifier> verifier;
    CheckShares shares;
    shares.queued = size_t(options.verifyQueue);
    // Without a checker, --verified-only is fatal. Otherwise the verifier stays null, is passed to
    // UseReplays as such, and a warning is logged.
    if (checker)
        verifier = std::make_unique<ReplayVerifier>(*store, std::move(checker), shares, MakeGameReplayHeaderReader());
    else if (options.verifiedOnly) {
        std::cerr << "heron_score_server: --verified-only needs the replay checks: " << error << "\n";
        return 1;
    } else {
        std::cerr << "heron_score_server: replays are refused: " << error << "\n";
    }
    service.UseReplays(verifier.get(), options.verifiedOnly);
    // This program always logs access, overriding the option's default of off.
    options.front.accessLog = true;
    ScoreFront front(service, options.front);
    // Binding before serving lets a failure be reported early and gives the real port when --port
    // 0 asked for any free one.
    const int port = front.Bind();
    if (port < 0) {
        std::cerr << "heron_score_server: cannot listen on " << options.front.listenAddress << " port "
                  << options.front.port << "\n";
        return 1;
    }
    // std::endl flushes, so a script reading standard output sees the port at once.
    std::cout << "Listening on " << options.front.listenAddress << ":" << port << std::endl;
    std::cerr << "heron_score_server: up to " << front.maxConnections() << " connections, "
              << options.front.connectionsPerAddress << " per client address\n";

    // The stopper holds the front by reference; it is joined before main returns, so the front
    // outlives it.
    std::thread stopper([&front, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        front.Stop();
    });
    const bool served = front.Serve();
    // Serving can end without a signal (the socket failed): wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::cout << "Stopped" << std::endl;
    // Returns 1 when Serve reported that serving could not start.
    return served ? 0 : 1;
}
