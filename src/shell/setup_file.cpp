#include "shell/setup_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "input/controls.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "shell/identity.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "shell/text_fields.h"

namespace {


constexpr const char* kSetupFile = "Setup.ini";
constexpr std::size_t kMaxDrivers = 100;

// |TextToInt(text)|. The absolute value is taken in unsigned arithmetic and
// kept to 32 bits, so "-2147483648" stays as it is instead of overflowing.
int AbsNumber(const std::string& text) {
    const int32_t n = TextToInt(text);
    const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    return static_cast<int32_t>(magnitude);
}

// Volumes are 0 to 100 everywhere they are used; a damaged file must not hand
// the sliders or the volume products a number far outside that.
int Volume(const std::string& text) {
    const int n = AbsNumber(text);
    return n < 0 ? 100 : std::min(n, 100);
}

std::string DriverName(int position) {
    if (position < 0 || position >= static_cast<int>(driverList.size())) return "";
    return driverList[position];
}

void ApplySetupLine(const std::string& line, bool& driverKeySeen) {
    const std::string key = IniKey(line);
    const std::string value = IniValue(line);
    const std::string upperValue = UpperCase(value);

    if (key == "AUDIODRIVER") {
        driverKeySeen = true;
        for (std::size_t i = 0; i < driverList.size(); ++i) {
            if (driverList[i] == value) Settings[setting::AudioDriver] = static_cast<int>(i);
        }
    }
    if (key == "FULLSCREEN" && (upperValue == "TRUE" || upperValue == "ON")) {
        Settings[setting::Fullscreen] = 1;
        Log("\tSetting to Fullscreen");
    }
    if (key == "GFX ENGINE" || key == "GFXENGINE") {
        if (upperValue == "DX9") {
            Settings[setting::GFXEngine] = 1;
            Log("\tDirectX 9 Mode");
        }
        if (upperValue == "DX7") {
            Settings[setting::GFXEngine] = 2;
            Log("\tDirectX 7 Mode");
        }
    }
    if (key == "WIDTH") Settings[setting::Width] = AbsNumber(value);
    if (key == "HEIGHT") Settings[setting::Height] = AbsNumber(value);
    if (key == "ESS") {
        // Only the key counts: "ESS=0" turns the slow-system mode on too.
        Settings[setting::ESS] = 1;
        Log("\tAssuming Emergency Slow System values.");
    }
    if (key == "KEY") {
        const int slot = AbsNumber(TextField(value, ",", 1));
        const int code = AbsNumber(TextField(value, ",", 2));
        if (slot >= 0 && slot <= 99) ControlTable[slot] = code;
    }
    if (key == "MASTER") Settings[setting::Master] = Volume(value);
    if (key == "SOUND") Settings[setting::Sound] = Volume(value);
    if (key == "MUSIC") Settings[setting::Music] = Volume(value);
}

// A driver named in the environment (SDL_AUDIODRIVER, as headless runs do) is
// the runner's own choice and is tried before ours, so starting another driver
// than the configured one is then no fallback worth a line in the log.
bool DriverChosenByEnvironment() {
    const char* forced = std::getenv("SDL_AUDIODRIVER");
    return forced != nullptr && *forced != '\0';
}

// The driver starts once, here. A player without a working sound device still
// plays: the log says which driver took over, or that the game runs silent.
void SelectAudioDriver() {
    const std::string name = DriverName(Settings[setting::AudioDriver]);
    if (platform::AudioHasDriver(name)) {
        if (UpperCase(name.substr(0, 6)) != "OPENAL" || platform::AudioEnableOpenAL()) {
            platform::AudioUseDriver(name);
        }
    }
    const std::string started = platform::AudioStartedDriver();
    if (started.empty()) {
        Log("\tNo audio driver could start; playing silent");
    } else if (started != name && !DriverChosenByEnvironment()) {
        Log("\tAudio driver unavailable, using " + started);
    }
}

std::vector<std::string> SetupFileLines() {
    std::vector<std::string> lines{"[Graphics]"};
    if (Settings[setting::Fullscreen] == 0) lines.push_back("Fullscreen = False");
    if (Settings[setting::Fullscreen] == 1) lines.push_back("Fullscreen = True");
    static const char* const kEngineNames[] = {"OpenGL", "DX9", "DX7"};
    const int engine = Settings[setting::GFXEngine];
    if (engine >= 0 && engine <= 2) lines.push_back(std::string("GFX Engine = ") + kEngineNames[engine]);
    lines.push_back("Width=" + std::to_string(Settings[setting::Width]));
    lines.push_back("Height=" + std::to_string(Settings[setting::Height]));
    if (Settings[setting::ESS] == 1) {
        lines.push_back("ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..");
    }
    lines.push_back("");

    lines.push_back("[Audio]");
    lines.push_back("Master = " + std::to_string(Settings[setting::Master]));
    lines.push_back("Sound = " + std::to_string(Settings[setting::Sound]));
    lines.push_back("Music = " + std::to_string(Settings[setting::Music]));
    lines.push_back("AudioDriver = " + DriverName(Settings[setting::AudioDriver]));
    for (const std::string& name : driverList) lines.push_back("; AudioDriver = " + name);
    lines.push_back("");

    lines.push_back("[Controls]");
    for (int slot = 0; slot <= 99; ++slot) {
        if (ControlTable[slot] > 0) {
            lines.push_back("Key=" + std::to_string(slot) + "," + std::to_string(ControlTable[slot]));
        }
    }
    return lines;
}

}  // namespace

void ReadSetupFile() {
    driverList = platform::AudioListDrivers();
    if (driverList.size() > kMaxDrivers) driverList.resize(kMaxDrivers);
    bool driverKeySeen = false;

    if (platform::FileExists(kSetupFile)) {
        Log("\tReading Setup File");
        std::vector<std::string> lines;
        platform::ReadTextLines(kSetupFile, lines);
        if (lines.empty()) lines.emplace_back();  // an empty file still gives one line
        for (const std::string& line : lines) ApplySetupLine(line, driverKeySeen);
    }
    if (!driverKeySeen) Settings[setting::AudioDriver] = DefaultDriverChoice(driverList);

    Log("Setting Audio Driver");
    SelectAudioDriver();
    Log("Set Audio Driver");
    Log("");
    Log("\tRequested Resolution : " + std::to_string(Settings[setting::Width]) + "x" +
        std::to_string(Settings[setting::Height]));
    Log("\tSetup Loaded");
    Log("");
    Log("Grabbing Previous Scores");
    Log("");
}

// The file lies in the data folder, one above the game folder. It is written
// to a temporary file renamed over the old one, so a run killed mid-write
// keeps the previous file whole.
void WriteSetupFile() {
    platform::ChangeDir("..");
    platform::WriteTextLinesAtomic(kSetupFile, SetupFileLines());
    platform::ChangeDir(GameFolder());
}
