/*
 * Turns the song player's command line into Options. Options may sit anywhere among the positional
 * words, take their value as "--name value" or "--name=value", and are range-checked as they are
 * read. After the loop, the first positional word chooses play or render, and the number of
 * remaining words is checked against that command. --help and --version return at once. Every
 * failure returns false with a message for the user in error.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace song_player {

const char* const kUsage =
    "Usage:\n"
    "  song_player play SONG [--seed N] [--beat MS]\n"
    "  song_player render SONG OUT.wav --seconds S [--seed N] [--beat MS]\n"
    "  song_player --help | --version\n"
    "\n"
    "SONG is a song file (.ini). Its instruments are read from the folder that\n"
    "holds it: drum kits d1-1.wav to d4-8.wav, bass01.wav, lead01.wav,\n"
    "accompany01.wav and further numbers up to 08.\n"
    "\n"
    "  play     plays the song through the sound device in real time and shows\n"
    "           the bar, the section and the tracks that play. Ctrl+C stops.\n"
    "  render   writes S seconds of the song to a 16-bit stereo WAV file, faster\n"
    "           than real time. The same song, seed, beat and length always give\n"
    "           the same file.\n"
    "\n"
    "  --seed N     0 to 2147483647; the same seed gives the same music. Without\n"
    "               it a seed is taken from the clock and shown.\n"
    "  --beat MS    milliseconds per beat of two steps, 2 to 10000 (default 250)\n"
    "  --seconds S  render length, more than 0 and at most 21600\n"
    "  --           ends the options: what follows are file names, even when\n"
    "               they start with a dash\n"
    "\n"
    "Exit codes: 0 done, 1 the song, an instrument, the output or the sound\n"
    "device failed, 2 a mistake on the command line.\n";

const char* const kVersion = "song_player (One Heron Wren) " HERON_VERSION "\n";

namespace {

// The largest int32_t, so a parsed seed always fits options.seed.
constexpr long long kMaxSeed = 2147483647;
constexpr int kMinBeatMs = 2, kMaxBeatMs = 10000;
constexpr double kMaxSeconds = 21600;  // six hours still fit a WAV file's 32-bit size

// strtoll rejects trailing characters ("12x") through end, and rejects overflow through errno,
// which is cleared first so an old value cannot cause a false failure. The range check then
// applies; for example "--beat 1" fails because 1 is below 2.
bool WholeNumber(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// strtod accepts forms such as "1.5" or "1e2". An overflow to infinity or a NaN is caught by
// isfinite, and zero or negative lengths are refused.
bool Seconds(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed) || parsed <= 0 || parsed > kMaxSeconds) return false;
    value = parsed;
    return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    std::vector<std::string> positional;
    bool secondsGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A word that does not start with a dash, a lone "-", or any word after "--" is
        // positional.
        if (optionsEnded || arg.rfind("-", 0) != 0 || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Returning here means words later on the line are never checked, so "song_player --help
        // bogus" still prints the usage.
        if (arg == "--help" || arg == "-h") {
            options.command = Command::Help;
            return true;
        }
        if (arg == "--version") {
            options.command = Command::Version;
            return true;
        }
        // "--name value" or "--name=value".
        std::string value;
        // Splits at the first '=': "--seed=42" gives the name "--seed" and the value "42".
        // "--seed=" leaves an empty value, which WholeNumber refuses.
        const size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        } else if (arg == "--seed" || arg == "--beat" || arg == "--seconds") {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // The next word is taken even if it starts with a dash, so "--seed -1" is read as a
            // value and then fails the range check.
            value = argv[++i];
        }
        long long number = 0;
        if (arg == "--seed") {
            if (!WholeNumber(value, 0, kMaxSeed, number)) {
                error = "--seed wants a whole number from 0 to 2147483647, not \"" + value + "\"";
                return false;
            }
            // A repeated option overwrites the earlier value; the last one given counts.
            options.seed = static_cast<int32_t>(number);
        } else if (arg == "--beat") {
            if (!WholeNumber(value, kMinBeatMs, kMaxBeatMs, number)) {
                error = "--beat wants milliseconds from 2 to 10000, not \"" + value + "\"";
                return false;
            }
            options.beatMs = static_cast<int>(number);
        } else if (arg == "--seconds") {
            // Seconds only writes options.seconds when the value is accepted.
            if (!Seconds(value, options.seconds)) {
                error = "--seconds wants a length above 0 and at most 21600, not \"" + value + "\"";
                return false;
            }
            // Recorded so that render can require --seconds and play can refuse it.
            secondsGiven = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (positional.empty()) {
        error = "no command: play or render";
        return false;
    }
    // play needs exactly one more word (the song), and render needs exactly two (the song and the
    // output file).
    const std::string& command = positional[0];
    if (command == "play") {
        if (positional.size() != 2) {
            error = "play takes one song file";
            return false;
        }
        if (secondsGiven) {
            error = "--seconds is for render; play runs until Ctrl+C";
            return false;
        }
        options.command = Command::Play;
        options.song = positional[1];
        return true;
    }
    if (command == "render") {
        if (positional.size() != 3) {
            error = "render takes a song file and an output WAV file";
            return false;
        }
        if (!secondsGiven) {
            error = "render needs --seconds S";
            return false;
        }
        options.command = Command::Render;
        options.song = positional[1];
        options.output = positional[2];
        return true;
    }
    error = "unknown command \"" + command + "\": play or render";
    return false;
}

}  // namespace song_player
