/*
 * Checks ReadSetupFile and WriteSetupFile, which move the shared Settings and ControlTable arrays
 * to and from Setup.ini, and DefaultDriverChoice, which picks an audio driver by name. The fixture
 * resets both arrays and opens the log before each test, so each read starts from defaults and its
 * log lines can be compared. Reading rules run as one parameterized test per case. Writing tests
 * work from a 290 subfolder, with the file written to the folder above.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "input/controls.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "shell/setup_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode so zero bytes and high bytes land exactly as given.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives whatever lines were read; a missing file gives an empty list.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    platform::ReadTextLines(path, lines);
    return lines;
}

class SetupFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        ResetControls();
        OpenLog();
    }
    void TearDown() override {
        CloseLog();
        ResetSettings();
        ResetControls();
    }
    // Closes the log first so Debug.txt holds everything written. Any later Log call in the same
    // test then goes nowhere.
    std::vector<std::string> LogLines() {
        CloseLog();
        return ReadLines("Debug.txt");
    }
    // The log lines the reader wrote between "Reading Setup File" and "Setting Audio Driver".
    std::vector<std::string> RuleLogLines() {
        const std::vector<std::string> lines = LogLines();
        auto begin = std::find(lines.begin(), lines.end(), "\tReading Setup File");
        auto end = std::find(lines.begin(), lines.end(), "Setting Audio Driver");
        // <missing> makes a mismatch plain when either marker is absent or the two are out of
        // order.
        if (begin == lines.end() || end == lines.end() || end < begin) return {"<missing>"};
        return {begin + 1, end};
    }
    testing_support::TempFolder folder;
};

// ---- Reading rules ---------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string file;
    std::vector<std::pair<int, int>> settings;  // slot, value expected; other slots keep defaults
    std::vector<std::pair<int, int>> controls;  // slot, code expected; others keep defaults
    std::vector<std::string> log;               // the rules' own log lines
};

// ESS=0 still sets the slow-system value, and a later OpenGL line doesn't undo DX7. Width -640
// gives 640, and $400 and %1100000000 give 1024 and 768. Volumes are capped at 100, and Width
// 99999999999 wraps to 1215752191. Key lines take absolute values, but slot 100 and slot
// 2147483648 are ignored. A zero byte ends a line as a newline does.
const ReadCase kReadCases[] = {
    {"OnlyTheEssKeyCounts", "ESS=0", {{setting::ESS, 1}}, {}, {"\tAssuming Emergency Slow System values."}},
    {"FullscreenFalseKeepsWindow", "Fullscreen = False", {}, {}, {}},
    {"FullscreenOnInAnyCase", "fullscreen=on", {{setting::Fullscreen, 1}}, {}, {"\tSetting to Fullscreen"}},
    {"OpenGLAfterDx7KeepsDx7", "GFX Engine = DX7\r\nGFX Engine = OpenGL", {{setting::GFXEngine, 2}}, {},
     {"\tDirectX 7 Mode"}},
    {"TrimmedKeyWithoutSpace", "  gfxengine=dx9  ", {{setting::GFXEngine, 1}}, {}, {"\tDirectX 9 Mode"}},
    {"NegativeAndNonNumbers", "Width=-640\r\nHeight=abc", {{setting::Width, 640}, {setting::Height, 0}}, {}, {}},
    {"HexAndBinaryNumbers", "WIDTH = $400\r\nheight=%1100000000", {{setting::Width, 1024}, {setting::Height, 768}},
     {}, {}},
    {"Volumes", "Master = 70\r\nsound=-20\r\nMUSIC=5x",
     {{setting::Master, 70}, {setting::Sound, 20}, {setting::Music, 5}}, {}, {}},
    {"VolumesStayWithin0To100", "Master = 250\r\nsound=-2147483648\r\nMUSIC=99999999999",
     {{setting::Master, 100}, {setting::Sound, 100}, {setting::Music, 100}}, {}, {}},
    {"HugeNumbersWrapWithoutOverflow", "Width=99999999999\r\nHeight=-2147483648",
     {{setting::Width, 1215752191}, {setting::Height, INT_MIN}}, {}, {}},
    {"KeyLines", "Key=0,87\r\nKey=100,87\r\nKey=-21,-300\r\nKey=99, 5\r\nKey=2147483648,1",
     {}, {{0, 87}, {21, 300}, {99, 5}}, {}},
    {"UnknownLinesAreIgnored", "[Graphics]\r\n; Width=1024\r\n\r\nFullscreen\r\nUnknown=7\r\n= 5\r\n==", {}, {}, {}},
    {"BinaryBytesAndZeroBytesEndLines",
     std::string("\x01\x02\xff\xfe=\x80", 6) + std::string("\0Width=1024\0\xffGarbage\nHeight=768", 31),
     {{setting::Width, 1024}, {setting::Height, 768}}, {}, {}},
    {"EmptyFile", "", {}, {}, {}},
};

// Joins the fixture with a parameter, so each case gets a fresh folder, reset arrays and an open
// log.
class SetupFileReadTest : public SetupFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SetupFileReadTest, AppliesEveryRuleOverTheDefaults) {
    const ReadCase& c = GetParam();
    WriteBytes("Setup.ini", c.file);
    // The expected arrays start from the defaults the fixture just set, and only the case's own
    // changes are applied on top.
    std::array<int, 100> expectedSettings = Settings;
    for (auto [slot, value] : c.settings) expectedSettings[slot] = value;
    std::array<int, 101> expectedControls = ControlTable;
    for (auto [slot, code] : c.controls) expectedControls[slot] = code;

    ReadSetupFile();

    expectedSettings[setting::AudioDriver] = Settings[setting::AudioDriver];  // depends on this machine
    EXPECT_EQ(Settings, expectedSettings);
    EXPECT_EQ(ControlTable, expectedControls);
    EXPECT_EQ(RuleLogLines(), c.log);
}

// Names each test instance after its case.
INSTANTIATE_TEST_SUITE_P(Rules, SetupFileReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Headless runs name their audio driver in the environment, which is no fallback.
TEST_F(SetupFileTest, FirstRunLogsExactlyTheAudioAndResolutionLines) {
    // With no Setup.ini the log shows only the driver lines, the default 800x600 resolution and
    // the score loading, with no rule lines.
    ReadSetupFile();
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Setting Audio Driver", "Set Audio Driver", "",
                                                    "\tRequested Resolution : 800x600", "\tSetup Loaded", "",
                                                    "Grabbing Previous Scores", ""}));
}

// A runner that names a driver in the environment has chosen it over ours, so
// whichever driver starts in the end, the log has no fallback line.
TEST_F(SetupFileTest, DriverNamedInTheEnvironmentLogsNoFallback) {
    // Saves SDL_AUDIODRIVER, then restores it after reading and asks the audio layer for the
    // earlier driver again, so the invented name does not stay in use.
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string restore = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    ReadSetupFile();
    if (restore.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    platform::AudioUseDriver(restore);

    const std::vector<std::string> lines = LogLines();
    // Stops before indexing a log too short to hold both lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Setting Audio Driver");
    EXPECT_EQ(lines[1], "Set Audio Driver");
}

TEST_F(SetupFileTest, AudioDriverNamingNoDriverKeepsTheFirst) {
    WriteBytes("Setup.ini", "AudioDriver = No Such Driver\r\n");
    ReadSetupFile();
    // An unknown name leaves the first driver, index 0.
    EXPECT_EQ(Settings[setting::AudioDriver], 0);
}

TEST_F(SetupFileTest, AudioDriverLineSelectsByExactName) {
    const std::vector<std::string> drivers = platform::AudioListDrivers();
    // Skipped with fewer than two drivers, since picking the first would pass even if names were
    // ignored.
    if (drivers.size() < 2) GTEST_SKIP() << "needs two audio drivers";
    WriteBytes("Setup.ini", "AudioDriver = " + drivers.back() + "\r\n");
    ReadSetupFile();
    // The named driver's position in the list becomes the setting.
    EXPECT_EQ(Settings[setting::AudioDriver], static_cast<int>(drivers.size()) - 1);
}

struct DriverCase {
    std::vector<std::string> names;
    int expected;
};

// The last name matching Direct wins, and otherwise the first matching OpenAL or Free, in any
// letter case. If none matches, or the list is empty, the choice is 0. Shortened words such as
// Dire or OpenA don't match.
TEST(DefaultDriverChoiceTest, LastDirectElseFirstOpenAlOrFreeElseFirst) {
    const DriverCase cases[] = {
        {{}, 0},
        {{"pulseaudio", "alsa", "dummy"}, 0},
        {{"alsa", "FreeAudio", "OpenAL Generic"}, 1},
        {{"alsa", "openal soft", "freeaudio"}, 1},
        {{"DirectSound", "alsa", "DirectX"}, 2},
        {{"OpenAL", "DirectSound", "FreeAudio"}, 1},
        {{"Dire", "Fre", "OpenA"}, 0},
    };
    for (const DriverCase& c : cases) {
        EXPECT_EQ(DefaultDriverChoice(c.names), c.expected) << ::testing::PrintToString(c.names);
    }
}

// ---- Writing -----------------------------------------------------------------

class SetupFileWriteTest : public SetupFileTest {
protected:
    // WriteSetupFile puts Setup.ini one folder up from this 290 folder, as the tests read
    // ../Setup.ini.
    void SetUp() override {
        SetupFileTest::SetUp();
        fs::create_directory("290");
        platform::ChangeDir("290/");
    }
};

TEST_F(SetupFileWriteTest, DefaultFileLinesInOrder) {
    // A fixed driver list makes the driver lines predictable: the chosen one, then each driver as
    // a commented line.
    driverList = {"alsa", "dummy"};
    WriteSetupFile();
    // Writing must leave the current folder where it was.
    EXPECT_EQ(fs::current_path().filename(), "290");
    const std::vector<std::string> expected = {
        "[Graphics]", "Fullscreen = False", "GFX Engine = OpenGL", "Width=800", "Height=600", "",
        "[Audio]", "Master = 50", "Sound = 50", "Music = 50", "AudioDriver = alsa", "; AudioDriver = alsa",
        "; AudioDriver = dummy", "", "[Controls]", "Key=0,38", "Key=3,37", "Key=5,39", "Key=8,40",
        "Key=10,90", "Key=11,88", "Key=12,67", "Key=13,86"};
    EXPECT_EQ(ReadLines("../Setup.ini"), expected);
}

TEST_F(SetupFileWriteTest, ChangedSettingsWriteTheirOwnLines) {
    driverList = {"alsa", "dummy"};
    Settings[setting::Fullscreen] = 1;
    Settings[setting::GFXEngine] = 2;
    Settings[setting::ESS] = 1;
    Settings[setting::AudioDriver] = 1;
    WriteSetupFile();
    const std::vector<std::string> lines = ReadLines("../Setup.ini");
    // The default file has no ESS line; once ESS is set, its line appears with a trailing remark.
    for (const char* line : {"Fullscreen = True", "GFX Engine = DX7", "AudioDriver = dummy",
                             "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww.."}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

// Leaves the defaults as they are, so the round trip is also checked on an untouched state.
void DefaultState() {}

// Moves each kind of value off its default, including the last listed driver and control slots
// beyond the default ones.
void ChangedState() {
    Settings[setting::Fullscreen] = 1;
    Settings[setting::GFXEngine] = 1;
    Settings[setting::Width] = 1920;
    Settings[setting::Height] = 1080;
    Settings[setting::ESS] = 1;
    Settings[setting::Master] = 0;
    Settings[setting::Sound] = 100;
    Settings[setting::Music] = 7;
    Settings[setting::AudioDriver] = static_cast<int>(driverList.size()) - 1;
    ControlTable[0] = 320;
    ControlTable[10] = 330;
    ControlTable[25] = 65;
    ControlTable[79] = 499;
    ControlTable[60] = 255;
}

TEST_F(SetupFileWriteTest, WrittenFileReadsBackToTheSameState) {
    for (auto prepare : {DefaultState, ChangedState}) {
        ResetSettings();
        ResetControls();
        driverList = platform::AudioListDrivers();
        prepare();
        // With no drivers listed, ChangedState leaves -1, which is clamped to 0 before the state
        // is recorded.
        if (Settings[setting::AudioDriver] < 0) Settings[setting::AudioDriver] = 0;
        const std::array<int, 100> writtenSettings = Settings;
        const std::array<int, 101> writtenControls = ControlTable;
        WriteSetupFile();

        ResetSettings();
        ResetControls();
        // ReadSetupFile reads Setup.ini from the current folder, so step up to where it was
        // written, then return for the next round.
        platform::ChangeDir("..");
        ReadSetupFile();
        platform::ChangeDir("290/");
        EXPECT_EQ(Settings, writtenSettings);
        EXPECT_EQ(ControlTable, writtenControls);
    }
}

TEST_F(SetupFileWriteTest, ReplacesTheOldFileWholeAndLeavesNoTemporaryFile) {
    WriteBytes("../Setup.ini", "old contents that are much longer than one line would be\r\n");
    WriteSetupFile();
    // A longer old file is replaced whole, so the first line is the new file's.
    EXPECT_EQ(ReadLines("../Setup.ini").front(), "[Graphics]");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("..")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the game folder, the log and Setup.ini may remain, so no temporary file is left behind.
    EXPECT_EQ(names, (std::vector<std::string>{"290", "Debug.txt", "Setup.ini"}));
}

}  // namespace
