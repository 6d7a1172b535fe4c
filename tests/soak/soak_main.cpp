// The soak: the real program played by a random player under the test
// harness (manual clock, scripted input, headless drivers) for a number of
// frames or seconds. Whenever a run reaches the closing screen the program
// is started again in the same folder, as a player would, and its files are
// checked. At the end: no crash, no sanitizer report, live heap flat after
// warm-up, every file valid.
//
//   heron_soak [--frames N] [--seconds S] [--seed X] [--engine OpenGL|DX9|DX7]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/frame.h"
#include "game/heron_wren.h"
#include "input/controls.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/graphics_png_io.h"
#include "platform/system.h"
#include "platform/testing/harness.h"
#include "program/closing_screen.h"
#include "program/startup.h"
#include "program/title_screen.h"
#include "scores/record_line.h"
#include "scores/scores.h"
#include "shell/plugged_game.h"
#include "shell/settings.h"
#include "shell/setup_file.h"
#include "soak/monkey.h"
#include "support/framework_fixture.h"
#include "support/temp_folder.h"

// Present in AddressSanitizer builds: the bytes the program holds now,
// without the freed memory the sanitizer keeps in quarantine.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

namespace fs = std::filesystem;
namespace harness = platform::harness;

struct Options {
    long long frames = 20000;
    double seconds = 0;  // 0: no time limit
    uint32_t seed = 290;
    std::string engine = "DX7";  // the back-end in Setup.ini: OpenGL, DX9 or DX7
};

Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--frames") options.frames = std::atoll(argv[i + 1]);
        else if (name == "--seconds") options.seconds = std::atof(argv[i + 1]);
        else if (name == "--seed") options.seed = static_cast<uint32_t>(std::atoll(argv[i + 1]));
        else if (name == "--engine") options.engine = argv[i + 1];
    }
    if (options.seconds > 0 && options.frames == 20000) options.frames = 0;  // the time decides
    return options;
}

double Megabytes(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

long long LiveHeapBytes() {
    if (__sanitizer_get_current_allocated_bytes) return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
    return platform::MemoryInUse();
}

long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

long long PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "SOAK FAILED: %s\n", why.c_str());
    std::exit(1);
}

// ---- The files a run leaves, checked against what the program held at closing ----

bool SameRecord(const Scores& a, const Scores& b) {
    return RecordLineText(a) == RecordLineText(b);
}

void CheckScoreFile(const fs::path& gameFolder) {
    std::vector<Scores> held;
    for (const Scores& record : localScores) {
        if (record.GameMode >= 0) held.push_back(record);
    }
    const std::string name = loginName, password = loginPassword;
    std::vector<std::string> lines;
    if (!platform::ReadTextLines((gameFolder / "nuscores.dat").string(), lines)) Fail("nuscores.dat is missing");
    for (const std::string& line : lines) {
        if (line.empty() || line.find_first_not_of("0123456789ABCDEF") != std::string::npos)
            Fail("nuscores.dat holds a line that is not scrambled text");
    }
    platform::ChangeDir(gameFolder.string());
    ResetScores();
    LoadScores();
    if (loginName != name || loginPassword != password) Fail("the login did not read back");
    if (localScores.size() != held.size()) Fail("nuscores.dat holds another number of records than the game");
    auto loaded = localScores.begin();
    for (const Scores& record : held) {
        if (!SameRecord(record, *loaded++)) Fail("a record of nuscores.dat differs from the game's");
    }
}

void CheckSetupFile(const fs::path& dataFolder) {
    const auto settings = Settings;
    const auto controls = ControlTable;
    platform::ChangeDir(dataFolder.string());
    ResetSettings();
    ResetControls();
    ReadSetupFile();
    for (int slot : {setting::Fullscreen, setting::GFXEngine, setting::Width, setting::Height, setting::ESS,
                     setting::Master, setting::Sound, setting::Music, setting::AudioDriver}) {
        if (Settings[slot] != settings[slot]) Fail("Setup.ini reads back another setting " + std::to_string(slot));
    }
    for (int slot = 0; slot <= 99; ++slot) {
        if (controls[slot] > 0 && ControlTable[slot] != controls[slot]) Fail("Setup.ini lost a binding");
    }
}

void CheckLogAndPictures(const fs::path& dataFolder, int& screenshots) {
    std::vector<std::string> log;
    platform::ReadTextLines((dataFolder / "Debug.txt").string(), log);
    if (log.empty() || log.back() != "Play again, soon!!") Fail("Debug.txt does not end with the closing lines");
    screenshots = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".tmp") == 0) Fail("a temporary file was left: " + file);
        if (entry.path().parent_path() == dataFolder && entry.path().extension() == ".png") {
            platform::gfx::RgbaPixels pixels;
            if (!platform::gfx::ReadPng(entry.path().string(), pixels)) Fail("a damaged screenshot: " + file);
            ++screenshots;
        }
    }
}

// ---- The run ------------------------------------------------------------------

struct Tally {
    long long frames = 0;
    long long framesOn[static_cast<int>(soak::Screen::Count)] = {};
    int sessions = 0;
    int gamesRecorded = 0;
    int screenshots = 0;
    long long sleepsSinceFrame = 0;
    std::vector<std::pair<long long, long long>> heap;  // (frame, live bytes)
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = ReadOptions(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    harness::MixAudioByHand(true);  // the soak mixes each frame's sound itself

    testing_support::TempFolder folder;
    const fs::path dataFolder = folder.path() / "Files", gameFolder = dataFolder / "290";
    testing_support::CopyShippedDataFolder(dataFolder);
    // The player chose the software back-end unless told otherwise: headless
    // OpenGL is drawn by the processor several times slower, and the settings
    // panel may still switch to it during the run.
    std::ofstream(dataFolder / "Setup.ini", std::ios::binary)
        << "[Graphics]\r\nGFX Engine = " << options.engine << "\r\n";

    soak::Monkey monkey(options.seed);
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::vector<float> sound(2 * 800);  // one frame of sound at 48 kHz
    uint32_t clock = 100000;
    const bool trace = std::getenv("HERON_SOAK_TRACE") != nullptr;  // the heap every 500 frames

    const auto onFrame = [&](long long) {
        ++tally.frames;
        tally.sleepsSinceFrame = 0;
        ++tally.framesOn[static_cast<int>(soak::CurrentScreen())];
        platform::harness::MixAudio(sound.data(), 800);
        if (tally.frames % 500 == 0) {
            tally.heap.emplace_back(tally.frames, LiveHeapBytes());
            if (trace) std::printf("frame %lld on %s: live heap %.1f MB\n", tally.frames,
                                   soak::ScreenName(soak::CurrentScreen()), Megabytes(tally.heap.back().second));
        }
        const bool enough = (options.frames > 0 && tally.frames >= options.frames) ||
                            (options.seconds > 0 && elapsed() >= options.seconds);
        if (enough && !monkey.leaving()) monkey.Leave();
        monkey.OnFrame();
    };
    // Waits that draw nothing (loading, the pause after a game, key-release
    // waits, the closing page): the player lets go, then presses a key now and then.
    const auto onSleep = [&](uint32_t) {
        const long long sleeps = ++tally.sleepsSinceFrame;
        if (sleeps > 2000000) Fail("the program waits for ever without drawing");
        if (sleeps == 60) {
            harness::ReleaseAllKeys();
            harness::SetMouseButton(1, false);
            harness::SetMouseButton(2, false);
        }
        if (sleeps > 60 && sleeps % 400 == 0) harness::SetKey(' ', true);
        if (sleeps > 60 && sleeps % 400 == 200) harness::SetKey(' ', false);
    };

    while (true) {
        testing_support::ResetFramework();
        PlugInIdentity(HeronWrenIdentity());  // the reset plugs the tests' stand-in
        PlugInGame(HeronWrenGame());          // and leaves no game plugged in
        PlugInClosingScreen(ClosingScreen);   // as the program's entry does: Alt+F4 ends a session
        harness::UseManualClock(clock);
        harness::ThrowOnExit(true);
        harness::SetFrameHook(onFrame);
        harness::SetSleepHook(onSleep);
        size_t recordsAtStart = 0;
        try {
            // Alt+F4 during loading reaches the closing screen from inside start-up.
            if (!StartUp(folder.path().string())) Fail("start-up could not open the display");
            recordsAtStart = localScores.size();
            TitleScreen();
            ClosingScreen();
        } catch (const harness::ProcessExit& exit) {
            if (exit.code != 0) Fail("the program ended with code " + std::to_string(exit.code));
        }
        harness::SetFrameHook(nullptr);
        harness::SetSleepHook(nullptr);
        clock = platform::MilliSecs() + 1000;
        ++tally.sessions;
        tally.gamesRecorded += static_cast<int>(localScores.size() >= recordsAtStart ? localScores.size() - recordsAtStart : 0);

        CheckScoreFile(gameFolder);
        CheckSetupFile(dataFolder);
        CheckLogAndPictures(dataFolder, tally.screenshots);
        if (monkey.leaving()) break;
    }
    platform::ShutdownPlatform();

    // Flat: the live heap late in the run is no larger than early after warm-up.
    const long long warmUp = tally.frames / 4;
    long long early = 0, late = 0, highest = 0;
    for (const auto& [frame, bytes] : tally.heap) {
        if (frame < warmUp) continue;
        highest = std::max(highest, bytes);
        if (frame < warmUp + tally.frames / 8) early = std::max(early, bytes);
        if (frame >= tally.frames - tally.frames / 8) late = std::max(late, bytes);
    }
    std::printf("soak: %lld frames in %.0f s (seed %u), %d runs of the program, %d games recorded, %d screenshots\n",
                tally.frames, elapsed(), options.seed, tally.sessions, tally.gamesRecorded, tally.screenshots);
    for (int s = 0; s < static_cast<int>(soak::Screen::Count); ++s) {
        std::printf("  frames on %s: %lld\n", soak::ScreenName(static_cast<soak::Screen>(s)), tally.framesOn[s]);
    }
    std::printf("memory: live heap after warm-up %.1f MB, highest %.1f MB, at the end %.1f MB; "
                "resident peak %.1f MB, final %.1f MB\n",
                Megabytes(early), Megabytes(highest), Megabytes(late), Megabytes(PeakResidentBytes()),
                Megabytes(ResidentBytes()));
    constexpr long long kAllowedGrowth = 8ll << 20;
    if (early > 0 && late > early + kAllowedGrowth) Fail("the live heap grew after warm-up");
    std::printf("files: valid after every run\n");
    return 0;
}
