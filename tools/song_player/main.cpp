// The song player, for people who write songs for the music sequencer:
// hears a song file in real time or renders it to a WAV file.
//   song_player play SONG [--seed N] [--beat MS]
//   song_player render SONG OUT.wav --seconds S [--seed N] [--beat MS]
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "options.h"
#include "player.h"

namespace {

// Without --seed: the time of day, shown so that a seed worth keeping can be given again.
int32_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 2147483647);
}

int Run(int argc, char** argv) {
    using namespace song_player;
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "song_player: %s\n\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.command == Command::Help) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (options.command == Command::Version) {
        std::printf("%s", kVersion);
        return 0;
    }
    if (!PrepareSong(options, error)) {
        std::fprintf(stderr, "song_player: %s\n", error.c_str());
        return 1;
    }
    const int32_t seed = options.seed ? *options.seed : ClockSeed();
    if (!options.seed) std::printf("seed %d (give --seed %d to hear this again)\n", seed, seed);
    return options.command == Command::Play ? Play(options, seed) : Render(options, seed);
}

}  // namespace

int main(int argc, char** argv) {
    // Every file the player touches is checked where it is used; this only
    // keeps a fault missed there from ending in an abort and a core file.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "song_player: %s\n", e.what());
        return 1;
    }
}
