// The song player program, run as a person writing songs runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "song_fixture.h"
#include "support/temp_folder.h"

// Handed to posix_spawn, so that the spawned player inherits this process's environment.
extern char** environ;

namespace {

using music_testing::SongText;
using music_testing::WriteTestWav;
using music_testing::WriteText;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// code is the exit status, or -1 when the player did not exit normally.
struct PlayerRun {
    int code;
    std::string out, err;
};

// Runs the player through the shell, with output going to out.txt and error output to err.txt in
// the current folder, and then reads both back. The arguments are pasted in unquoted, so the shell
// splits them at spaces and paths cannot contain spaces.
PlayerRun RunPlayer(const std::string& arguments) {
    const std::string command = std::string("\"") + HERON_SONG_PLAYER + "\" " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status here, so the exit code is decoded as it would be for
    // waitpid.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes("out.txt"), ReadBytes("err.txt")};
}

// Kits of different lengths, so that the drawn kits can be heard apart.
class SongPlayerTest : public ::testing::Test {
protected:
    // Kit k, sample n lasts 400 + 150k + 20n frames; kit 2, sample 3, for example, is 760 frames.
    // Kit 1 spans 570 to 710 frames and kit 2 spans 720 to 860, and so on, so no two kits overlap
    // in length.
    void SetUp() override {
        std::filesystem::create_directories("songs");
        for (int kit = 1; kit <= 4; ++kit)
            for (int n = 1; n <= 8; ++n)
                WriteTestWav("songs/d" + std::to_string(kit) + "-" + std::to_string(n) + ".wav", 400 + 150 * kit + 20 * n);
        // Two samples each for bass, lead and accompaniment, of 3000 and 6000 frames.
        for (const char* name : {"bass", "lead", "accompany"})
            for (int n = 1; n <= 2; ++n) WriteTestWav(std::string("songs/") + name + "0" + std::to_string(n) + ".wav", 3000 * n);
        // One drum strike per bar with stretch off, so its timing is exact and its output has no
        // random draws.
        WriteText("songs/drums.ini", SongText({"[DRUMS]", "Stretch = false", "\"1000\""}));
        // Fills every section, with several patterns in each, so that the seed decides a great
        // deal.
        WriteText("songs/varied.ini",
                  SongText({"[DRUMS]", "\"1030\"", "\"1300\"", "\"10302030\"", "\"1234\"", "[CHORDS]", "\"qrtq\"",
                            "\"qyrt\"", "\"trqy\"", "[BASS]", "\"q t \"", "\"qqtt\"", "[MELODY]",
                            "Stretch = random+", "\"e t y t \"", "\"i y t e\"", "[ACCOMPANY]", "\"qet \"", "\"etiq\""}));
        // A song whose folder has no samples, for the missing instrument case.
        std::filesystem::create_directories("bare");
        WriteText("bare/tune.ini", SongText({"[BASS]", "\"q\""}));
    }
    testing_support::TempFolder folder;
};

// Exit code 0 is for help and version, 2 for mistakes in the command line, and 1 for files that
// cannot be read or written.
TEST_F(SongPlayerTest, MistakesGetAClearMessageAndAnExitCode) {
    const struct {
        const char* arguments;
        int code;
        const char* says;
    } cases[] = {
        {"--help", 0, ""},
        {"play songs/drums.ini -h", 0, ""},
        {"--version", 0, ""},
        {"", 2, "no command"},
        {"dance songs/drums.ini", 2, "unknown command"},
        {"play", 2, "play takes one song file"},
        {"render songs/drums.ini out.wav", 2, "render needs --seconds"},
        {"render songs/drums.ini out.wav --seconds 0", 2, "--seconds wants"},
        {"render songs/drums.ini out.wav --seconds 2 --beat 0", 2, "--beat wants"},
        {"render songs/drums.ini out.wav --seconds 2 --seed -4", 2, "--seed wants"},
        {"render songs/drums.ini out.wav --seconds 2 --seed", 2, "--seed needs a value"},
        {"render songs/drums.ini out.wav --seconds 2 --loud", 2, "unknown option --loud"},
        {"render songs/absent.ini out.wav --seconds 2", 1, "cannot read the song file songs/absent.ini"},
        {"play songs", 1, "cannot read the song file songs"},
        {"render bare/tune.ini out.wav --seconds 2", 1, "missing instrument bare/bass01.wav"},
        {"render songs/drums.ini no/such/folder/out.wav --seconds 2", 1, "cannot write no/such/folder/out.wav"},
    };
    // An empty expected message matches any error output, because find of "" always succeeds.
    for (const auto& c : cases) {
        const PlayerRun run = RunPlayer(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
    }
    const PlayerRun help = RunPlayer("--help");
    EXPECT_NE(help.out.find("song_player play SONG"), std::string::npos);
    EXPECT_NE(help.out.find("song_player render SONG OUT.wav --seconds S"), std::string::npos);
    EXPECT_EQ(help.err, "");
    // None of the failed renders may leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists("out.wav"));
    // The program's name and version on one line of standard output.
    const PlayerRun version = RunPlayer("--version");
    // rfind from position 0 checks that the output begins with this text.
    EXPECT_EQ(version.out.rfind("song_player (One Heron Wren) ", 0), 0u) << version.out;
    // Exactly one line, with nothing printed after it.
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;
    EXPECT_EQ(version.err, "");
}

// "--" ends the options: what follows is a file name even when it starts
// with a dash, and a dash name before it is an unknown option.
TEST_F(SongPlayerTest, DoubleDashEndsTheOptions) {
    WriteText("-chords.ini", SongText({"[CHORDS]", "\"qqqq\""}));  // needs no instrument
    const struct {
        const char* arguments;
        int code;
        const char* says;
    } cases[] = {
        {"render --seconds 1 --seed 2 -- -chords.ini -out.wav", 0, ""},
        {"render -chords.ini -out.wav --seconds 1", 2, "unknown option -chords.ini"},
        {"play -- --help", 1, "cannot read the song file --help"},
        {"play -- -h", 1, "cannot read the song file -h"},
        {"render -- songs/drums.ini out.wav --seconds 1", 2, "render takes a song file and an output WAV file"},
    };
    for (const auto& c : cases) {
        const PlayerRun run = RunPlayer(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
    }
    // Written by the first case, whose output name begins with a dash.
    EXPECT_TRUE(std::filesystem::exists("-out.wav"));
}

// Paths the system refuses end with exit code 1 and a message naming the
// path, never with an uncaught exception.
TEST_F(SongPlayerTest, PathsThatCannotBeOpenedEndWithAMessage) {
    // A link that points to itself, so any path through "loop" cannot be resolved.
    std::filesystem::create_directory_symlink("loop", "loop");
    // Both names below are too long for the system to open.
    const std::string longName(300, 'n');
    std::string longPath;
    while (longPath.size() < 5000) longPath += "folder/";
    std::filesystem::create_directories("closed");
    WriteText("closed/song.ini", SongText({"[CHORDS]", "\"qqqq\""}));
    // Removing every permission stops anyone but root from entering the folder.
    chmod("closed", 0);
    const struct {
        std::string arguments;
        std::string says;
        bool needsPermissions;  // root opens closed folders all the same
    } cases[] = {
        {"play loop/song.ini", "cannot read the song file loop/song.ini: ", false},
        {"play " + longName + ".ini", "cannot read the song file " + longName + ".ini: ", false},
        {"play " + longPath + "song.ini", "cannot read the song file " + longPath + "song.ini: ", false},
        {"play closed/song.ini", "cannot read the song file closed/song.ini: ", true},
        {"render songs/drums.ini loop/out.wav --seconds 1 --seed 1", "cannot write loop/out.wav: ", false},
        {"render songs/drums.ini " + longName + ".wav --seconds 1 --seed 1", "cannot write " + longName + ".wav: ",
         false},
    };
    for (const auto& c : cases) {
        // Root would read the closed file successfully, so that case cannot fail as expected.
        if (c.needsPermissions && geteuid() == 0) continue;
        const PlayerRun run = RunPlayer(c.arguments);
        // Arguments can run to thousands of characters, so failure messages show only their start.
        EXPECT_EQ(run.code, 1) << c.arguments.substr(0, 80) << "\n" << run.err.substr(0, 300);
        // The ": " after the path means the system's reason must follow.
        EXPECT_NE(run.err.find("song_player: " + c.says), std::string::npos) << c.arguments.substr(0, 80) << "\n"
                                                                              << run.err.substr(0, 300);
    }
    chmod("closed", 0755);  // so that the temporary folder can be removed
}

// A song with one of each kind of ignored line: every kind is named once on
// standard error, with the first line of its kind, and the song still plays.
// A song of drums alone needs no chords and gets no word.
TEST_F(SongPlayerTest, IgnoredLinesAreWarnedAboutOnceEach) {
    std::vector<std::string> lines = {"; a comment is no mistake", "\"1000\"", "Stretch = false",
                                      "[TEMPO\x1b[2J" + std::string(100, '=') + "]",
                                      "[DRUMS]", "Stretch = slowly", "Stretch = quickly"};
    for (int n = 0; n < 1000; ++n) lines.push_back("\"1000\"");
    lines.insert(lines.end(), {"[BASS]", "\"q\""});  // never heard: there are no chords
    WriteText("songs/faulty.ini", SongText(lines));
    const PlayerRun run = RunPlayer("render songs/faulty.ini out.wav --seconds 1 --seed 1");
    EXPECT_EQ(run.code, 0) << run.err;
    // The escape byte shows as "?", and the header is cut after its first 60 characters. Only the
    // first line of each kind is printed, and "(and 1 more)" counts the rest.
    const std::string expected[] = {
        "song_player: songs/faulty.ini:2: line before the first section header ignored: \"1000\" (and 1 more)\n",
        // A terminal is never sent a control character, nor the whole of a long line.
        "song_player: songs/faulty.ini:4: unknown section header ignored: [TEMPO?[2J" + std::string(50, '=') +
            "...\n",
        "song_player: songs/faulty.ini:1006: line past the 998 a section keeps ignored: \"1000\" (and 1 more)\n",
        "song_player: songs/faulty.ini:6: stretch line with a word other than FALSE, RANDOM, RANDOM+ or DOUBLE "
        "ignored: Stretch = slowly (and 1 more)\n",
        "song_player: songs/faulty.ini: no [CHORDS] lines: bass, lead and accompaniment stay silent\n",
    };
    // Each warning is removed once it is found. Finding it a second time would mean it was printed
    // twice, and anything left at the end is an unexpected message.
    std::string rest = run.err;
    for (const std::string& warning : expected) {
        const size_t at = rest.find(warning);
        ASSERT_NE(at, std::string::npos) << warning << "in\n" << run.err;
        rest.erase(at, warning.size());
        EXPECT_EQ(rest.find(warning), std::string::npos) << "twice: " << warning;
    }
    EXPECT_EQ(rest, "");
    // Songs without faults print nothing at all on standard error.
    EXPECT_EQ(RunPlayer("render songs/varied.ini out.wav --seconds 1 --seed 1").err, "");
    EXPECT_EQ(RunPlayer("render songs/drums.ini out.wav --seconds 1 --seed 1").err, "");
}

TEST_F(SongPlayerTest, RendersAreTheSameForASeedAndDifferForAnother) {
    ASSERT_EQ(RunPlayer("render songs/varied.ini a.wav --seconds 12 --seed 5").code, 0);
    // The "=" forms must parse like the spaced ones. Because the bytes match a.wav, a beat of 250
    // is also what the player uses when --beat is absent.
    ASSERT_EQ(RunPlayer("render songs/varied.ini b.wav --seconds=12 --seed=5 --beat 250").code, 0);
    ASSERT_EQ(RunPlayer("render songs/varied.ini c.wav --seconds 12 --seed 6").code, 0);
    const std::string a = ReadBytes("a.wav");
    EXPECT_EQ(a.size(), 44u + 12u * 48000u * 4u);  // 16-bit stereo at the mixer's 48 kHz
    EXPECT_EQ(a.substr(0, 4), "RIFF");
    EXPECT_TRUE(a == ReadBytes("b.wav"));
    EXPECT_FALSE(a == ReadBytes("c.wav"));
    // Beyond the 44-byte header, at least one byte is not zero.
    EXPECT_NE(a.find_first_not_of('\0', 44), std::string::npos);  // not silent
}

// Every note starts at the first frame (of 1/60 s) after its step is due.
TEST_F(SongPlayerTest, NotesStartOnTheStepGrid) {
    ASSERT_EQ(RunPlayer("render songs/drums.ini grid.wav --seconds 6 --seed 1 --beat 250").code, 0);
    const std::string wav = ReadBytes("grid.wav");
    ASSERT_GT(wav.size(), 44u);
    std::vector<int> left;
    // Frames are 4 bytes long, and the first two hold the left sample as a little-endian 16-bit
    // value.
    for (size_t i = 44; i + 3 < wav.size(); i += 4)
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[i]) | (static_cast<uint8_t>(wav[i + 1]) << 8)));
    std::vector<size_t> onsets;
    // Starting at 1000 lets a sound at frame 0 count as an onset. After that, an onset needs at
    // least 1000 silent samples before it.
    size_t quiet = 1000;
    for (size_t i = 0; i < left.size(); ++i) {
        if (left[i] == 0) {
            ++quiet;
            continue;
        }
        if (quiet >= 1000) onsets.push_back(i);
        quiet = 0;
    }
    // "1000" strikes every fourth step: every 500 ms from 250 ms on.
    ASSERT_EQ(onsets.size(), 12u);
    for (size_t k = 0; k < onsets.size(); ++k) {
        const long long dueMs = 250 + 500 * static_cast<long long>(k);
        // The first frame strictly after the due time, rounded up. For k = 0: 251 × 60 = 15060,
        // which gives frame 15 with a remainder, so frame 16, or sample 12800 at 800 samples per
        // frame.
        const long long frame = (dueMs + 1) * 60 / 1000 + ((dueMs + 1) * 60 % 1000 != 0);  // first frame past due
        EXPECT_EQ(static_cast<long long>(onsets[k]), frame * 800) << "note " << k;
    }
}

// Started directly, not through a shell: a shell's background job would
// ignore SIGINT. The audio driver is the silent "dummy" of the tests.
TEST_F(SongPlayerTest, PlayStopsCleanlyOnCtrlC) {
    // Each spawned stream is opened fresh, as the shell's redirects would open it.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const char* arguments[] = {HERON_SONG_PLAYER, "play", "songs/varied.ini", "--seed", "3", nullptr};
    pid_t player = 0;
    ASSERT_EQ(posix_spawn(&player, HERON_SONG_PLAYER, &files, nullptr, const_cast<char**>(arguments), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // Time for the player to start and print its first status line before it is interrupted.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(player, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(player, &status, 0), player);
    // A normal exit, rather than death by the signal, shows that the player handled SIGINT itself.
    ASSERT_TRUE(WIFEXITED(status)) << ReadBytes("err.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes("err.txt");
    const std::string out = ReadBytes("out.txt");
    EXPECT_NE(out.find("playing songs/varied.ini: seed 3"), std::string::npos) << out;
    // A status line printed while the song was playing.
    EXPECT_NE(out.find("section 1  bar 1/1"), std::string::npos) << out;
    EXPECT_NE(out.find("stopped after"), std::string::npos) << out;
}

}  // namespace
