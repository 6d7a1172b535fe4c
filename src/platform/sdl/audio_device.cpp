// Audio drivers by name and the output device that pulls from our mixer.
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/seams.h"

namespace platform {
namespace {

constexpr int kMaxDrivers = 100;
constexpr int kWantedRate = 48000;
constexpr Uint16 kBlockFrames = 1024;  // about 21 ms at 48 kHz

struct Device {
    SDL_AudioDeviceID id = 0;
    std::string driver;
};

Device& State() {
    static Device device;
    return device;
}

bool keepDummyPaused = false;

void Pull(void* /*unused*/, Uint8* stream, int bytes) {
    internal::Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void CloseDevice() {
    Device& device = State();
    if (device.id != 0) SDL_CloseAudioDevice(device.id);
    device.id = 0;
    device.driver.clear();
}

// Starts SDL's audio with the driver and opens the default device; on failure
// nothing is left open.
bool TryDriver(const std::string& driver) {
    if (SDL_AudioInit(driver.c_str()) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBlockFrames;
    wanted.callback = Pull;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        SDL_AudioQuit();
        return false;
    }
    internal::SetMixRate(obtained.freq);
    const char* started = SDL_GetCurrentAudioDriver();
    State() = Device{id, started ? started : driver};
    // Under test the dummy device may stay paused, so that tests step the
    // mixer themselves and hear every sample. In a real run it plays into
    // nowhere, and sounds still finish in their own time.
    if (!(keepDummyPaused && State().driver == "dummy")) SDL_PauseAudioDevice(id, 0);
    return true;
}

// The order drivers are tried in: SDL_AUDIODRIVER from the environment, the
// wanted one, the rest of the list after it (wrapping), then "dummy".
std::vector<std::string> DriversToTry(const std::string& wanted) {
    const std::vector<std::string> list = AudioListDrivers();
    std::vector<std::string> order;
    auto add = [&order](const std::string& name) {
        if (name.empty()) return;
        for (const std::string& known : order)
            if (known == name) return;
        order.push_back(name);
    };
    if (const char* fromEnvironment = std::getenv("SDL_AUDIODRIVER")) add(fromEnvironment);
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == wanted) start = i;
    add(wanted);
    for (size_t i = 0; i < list.size(); ++i) add(list[(start + i) % list.size()]);
    add("dummy");
    return order;
}

}  // namespace

std::vector<std::string> AudioListDrivers() {
    std::vector<std::string> names;
    const int count = SDL_GetNumAudioDrivers();
    for (int i = 0; i < count && static_cast<int>(names.size()) < kMaxDrivers; ++i) {
        const char* name = SDL_GetAudioDriver(i);
        // "disk" writes the sound into a file in the current folder.
        if (name && *name && std::string(name) != "disk") names.push_back(name);
    }
    return names;
}

bool AudioHasDriver(const std::string& name) {
    for (const std::string& known : AudioListDrivers())
        if (known == name) return true;
    return false;
}

bool AudioEnableOpenAL() { return false; }

bool AudioUseDriver(const std::string& name) {
    // The driver that would be tried first already plays: reopening it would
    // only cut the sounds short (and costs a device restart).
    const Device& open = State();
    const bool stillOpen = open.id != 0 && SDL_GetCurrentAudioDriver() != nullptr &&
                           SDL_GetAudioDeviceStatus(open.id) != SDL_AUDIO_STOPPED;
    if (stillOpen && DriversToTry(name).front() == open.driver) return true;
    CloseDevice();
    for (const std::string& driver : DriversToTry(name))
        if (TryDriver(driver)) return true;
    return false;
}

std::string AudioStartedDriver() { return State().driver; }

// Audio brings SDL's event system along, whose SIGINT handler turns Ctrl+C
// into a quit event that the event pump reports as a close request.
bool AudioStartWithoutDisplay() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

void AudioStopWithoutDisplay() {
    CloseDevice();
    SDL_Quit();
}

void seams::KeepDummyAudioPaused(bool on) { keepDummyPaused = on; }

}  // namespace platform
