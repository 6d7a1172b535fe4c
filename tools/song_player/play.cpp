// Real-time play through the sound device, without a window: a 60 frames per
// second loop steps the sequencer once per frame, as the game's frame routine
// does, and prints a line at every bar.
#include <cstdio>

#include "audio/music.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/system.h"
#include "player.h"

namespace song_player {
namespace {

constexpr int kFramesPerSecond = 60;

// Waits until the frame's due time, a millisecond at a time so that Ctrl+C
// (a close request from the event pump) ends the wait at once.
void WaitUntil(uint32_t startMs, long long frame) {
    const auto due = static_cast<uint32_t>(startMs + frame * 1000 / kFramesPerSecond);
    while (static_cast<int32_t>(platform::ElapsedMs(platform::MilliSecs(), due)) > 0 && !platform::CloseRequested())
        platform::SleepMs(1);
}

}  // namespace

int Play(const Options& options, int32_t seed) {
    if (!platform::AudioStartWithoutDisplay()) {
        std::fprintf(stderr, "song_player: the sound system could not start\n");
        return 1;
    }
    const std::vector<std::string> drivers = platform::AudioListDrivers();
    platform::AudioUseDriver(drivers.empty() ? std::string() : drivers.front());
    const std::string driver = platform::AudioStartedDriver();
    if (driver.empty()) {
        std::fprintf(stderr, "song_player: no sound device could be opened\n");
        platform::AudioStopWithoutDisplay();
        return 1;
    }
    if (driver == "dummy")
        std::fprintf(stderr, "song_player: only the silent \"dummy\" sound driver started; nothing will be heard\n");

    StartPreparedSong(options, seed);
    std::printf("playing %s: seed %d, beat %d ms, drum kits %d and %d, sound driver %s. Ctrl+C stops.\n",
                options.song.c_str(), seed, options.beatMs, sequencer.kitA, sequencer.kitB, driver.c_str());
    std::fflush(stdout);

    int shownBars = -1, section = 0;
    const uint32_t startMs = platform::MilliSecs();
    for (long long frame = 1; !platform::CloseRequested(); ++frame) {
        MusicFrame();
        // Bars are built ahead of their first step; a line appears as the bar starts.
        if (sequencer.barsPlayed != shownBars && sequencer.step == 0) {
            shownBars = sequencer.barsPlayed;
            if (sequencer.bar == 1) ++section;
            std::printf("%s\n", DescribeBar(section).c_str());
            std::fflush(stdout);
        }
        WaitUntil(startMs, frame);
    }
    StopMusic();
    platform::AudioStopWithoutDisplay();
    std::printf("stopped after %d bars\n", shownBars + 1);
    return 0;
}

}  // namespace song_player
