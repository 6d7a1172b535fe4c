// The real save paths killed at random moments, as a power cut or a killed
// process would stop them: a child process saves over and over, alternating
// an old and a new content, and is killed with SIGKILL. After every kill the
// file must read back as the whole old or the whole new content.
//
// Every save goes through platform::AtomicFile, whole (the settings, the
// score file, replays) or streamed in pieces (GIFs, the song player's
// renders). A further save path is one more row of kSavePaths. The score server's
// database has its row in tests/server, the program that links the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

#include "input/controls.h"
#include "platform/atomic_file.h"
#include "platform/system.h"
#include "replays/replay_files.h"
#include "scores/record_line.h"
#include "scores/scores.h"
#include "shell/settings.h"
#include "shell/setup_file.h"
#include "support/power_cut.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- The score file: a few games, then a long history ----------------------

void FillScores(int generation) {
    ResetScores();
    loginName = generation == 0 ? "wren" : "heron";
    loginPassword = "secret";
    const int games = generation == 0 ? 3 : 400;  // the new file takes a while to write
    for (int i = 0; i < games; ++i) {
        Scores record;
        record.Score = 1000 + i * (generation + 1);
        record.Timestamp = 62435001909LL - i;
        record.Name = "Player " + std::to_string(i);
        record.GameMode = i % 3;
        record.Best[30] = 1;
        localScores.push_back(record);
    }
}

// What the program reads back: the login and every record, through the real loader.
std::string ReadScores(const fs::path&) {
    ResetScores();
    LoadScores();
    std::string text = loginName + "|" + loginPassword + "\n";
    for (const Scores& record : localScores) text += RecordLineText(record) + "\n";
    return text;
}

// ---- Setup.ini: the defaults, then every setting and binding changed --------

void FillSetup(int generation) {
    ResetSettings();
    ResetControls();
    driverList = {"dummy"};
    if (generation == 1) {
        Settings[setting::Fullscreen] = 1;
        Settings[setting::GFXEngine] = 2;
        Settings[setting::Width] = 1920;
        Settings[setting::Height] = 1080;
        Settings[setting::ESS] = 1;
        Settings[setting::Master] = 77;
        for (int i = 1; i < 100; ++i) driverList.push_back("driver" + std::to_string(i));
        Settings[setting::AudioDriver] = 42;
        for (int slot = 0; slot <= 99; ++slot) ControlTable[slot] = 250 + slot;
    }
}

// The reader opens the audio device, which a process about to fork must not
// do; so the file is compared byte for byte, its reading being tested elsewhere.
std::string ReadSetup(const fs::path& file) { return FileBytes(file); }

// ---- A replay: a short game, then a long one of changing input -------------

Replay savedReplay;

void FillReplay(int generation) {
    savedReplay = Replay{};
    savedReplay.game = "One Heron Wren";
    savedReplay.version = "1.0.0";
    savedReplay.conditions = {{"path", "0"}};
    savedReplay.score = generation == 0 ? 12 : 34567;
    const size_t frames = generation == 0 ? 600 : 150000;
    for (size_t i = 0; i < frames; ++i) savedReplay.frames.push_back(uint16_t((i * 7 / 3) % 5));
}

void SaveTheReplay() { SaveReplay("replay-best-path1.rpl", savedReplay); }

std::string ReadReplay(const fs::path& file) {
    Replay read;
    std::string message;
    if (!LoadReplay(file.string(), "One Heron Wren", read, message)) return message;
    return std::to_string(read.score) + " in " + std::to_string(read.frames.size()) + " frames";
}

// ---- A file streamed in small pieces, as a GIF or a render is ---------------

std::string streamed;

void FillStream(int generation) {
    streamed.assign(generation == 0 ? 100 : 2000000, generation == 0 ? 'o' : 'n');
    for (size_t i = 0; i < streamed.size(); i += 997) streamed[i] = char('a' + i % 26);
}

void SaveStream() {
    platform::AtomicFile file;
    if (!file.Open("stream.bin")) return;
    for (size_t at = 0; at < streamed.size(); at += 255)
        file.Write(streamed.data() + at, std::min<size_t>(255, streamed.size() - at));
    file.Commit();
}

struct SavePath {
    const char* name;
    const char* file;                           // relative to the game folder
    void (*fill)(int generation);               // the program's state: 0 old, 1 new
    void (*save)();                             // the real save, from the game folder
    std::string (*readBack)(const fs::path&);   // the file as the program sees it
};

void PrintTo(const SavePath& path, std::ostream* out) { *out << path.name; }

const SavePath kSavePaths[] = {
    {"ScoreFile", "nuscores.dat", FillScores, SaveScores, ReadScores},
    {"SetupFile", "../Setup.ini", FillSetup, WriteSetupFile, ReadSetup},
    {"Replay", "replay-best-path1.rpl", FillReplay, SaveTheReplay, ReadReplay},
    {"Streamed", "stream.bin", FillStream, SaveStream, FileBytes},
};

constexpr int kKills = 300;
constexpr auto kTimeLimit = std::chrono::seconds(40);

class PowerCut : public testing::TestWithParam<SavePath> {
protected:
    void SetUp() override {
        fs::create_directories(folder_.path() / "Files" / "290");
        platform::ChangeDir((folder_.path() / "Files" / "290").string());
    }
    fs::path File() const { return folder_.path() / "Files" / "290" / GetParam().file; }

    // The content of one generation, saved by the real save path.
    std::string Save(int generation) {
        GetParam().fill(generation);
        GetParam().save();
        return FileBytes(File());
    }

    testing_support::TempFolder folder_;
};

TEST_P(PowerCut, EveryKillLeavesTheWholeOldOrTheWholeNewFile) {
    const SavePath& path = GetParam();
    const std::string newBytes = Save(1);
    const std::string newContent = path.readBack(File());
    const std::string oldBytes = Save(0);
    const std::string oldContent = path.readBack(File());
    ASSERT_NE(oldContent, newContent);
    ASSERT_FALSE(oldBytes.empty());

    std::mt19937 random(12);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0, midWrite = 0;
    for (; kills < kKills && std::chrono::steady_clock::now() - start < kTimeLimit; ++kills) {
        const testing_support::KilledSaver child = testing_support::RunUntilKilled(
            [&path](const std::function<void()>& report) {
                // Saves for ever, the two contents in turn, until it is killed.
                for (int generation = 1;; generation ^= 1) {
                    path.fill(generation);
                    path.save();
                    if (generation == 1) report();
                }
            },
            random, 20000);
        ASSERT_TRUE(child.saved) << "the child died before its first save";
        ASSERT_TRUE(child.killed);

        if (fs::exists(File().string() + ".tmp")) ++midWrite;
        const std::string bytes = FileBytes(File());
        ASSERT_FALSE(bytes.empty()) << "kill " << kills;
        ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "a mixed file after kill " << kills;
        const std::string content = path.readBack(File());
        ASSERT_TRUE(content == oldContent || content == newContent) << "kill " << kills;
    }
    EXPECT_GE(kills, 50);  // a slow sanitizer build on a busy machine still makes a fair test
    RecordProperty("kills", kills);
    RecordProperty("killedMidWrite", midWrite);
    std::printf("%s: %d kills survived, %d of them while a temporary file was open\n", path.name, kills, midWrite);
}

INSTANTIATE_TEST_SUITE_P(SavePaths, PowerCut, testing::ValuesIn(kSavePaths),
                         [](const testing::TestParamInfo<SavePath>& info) { return info.param.name; });

}  // namespace
