// The sound device: waveOut (winmm) fed from our mixer on a thread of its
// own. A few short blocks are queued at a time; each one the device has
// played is mixed again and queued behind the others. When no device opens
// (a machine without sound), the "dummy" driver pulls from the mixer at the
// same pace into nowhere, so sounds still end in their own time.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/seams.h"

namespace platform {
namespace {

constexpr int kRate = 48000;
constexpr int kBlockFrames = 1024;  // about 21 ms at 48 kHz
constexpr int kBlocks = 4;          // queued at once: about 85 ms
constexpr const char* kWaveOut = "waveout";
constexpr const char* kDummy = "dummy";

struct Device {
    HWAVEOUT out = nullptr;
    HANDLE blockDone = nullptr;
    std::array<WAVEHDR, kBlocks> headers{};
    std::array<std::vector<int16_t>, kBlocks> blocks;
    std::vector<float> mixed;
    std::thread feeder;
    std::atomic<bool> stop{false};
    std::string driver;
    // The program ends with the device open: the feeder stops first.
    ~Device() {
        stop = true;
        if (feeder.joinable()) feeder.join();
    }
};

Device& State() {
    static Device device;
    return device;
}

bool keepDummyPaused = false;

void MixInto(Device& d, std::vector<int16_t>& block) {
    internal::Mix(d.mixed.data(), kBlockFrames);
    for (size_t i = 0; i < block.size(); ++i) block[i] = int16_t(std::clamp(d.mixed[i], -1.0f, 1.0f) * 32767.0f);
}

void FeedWaveOut(Device& d) {
    while (!d.stop.load()) {
        WaitForSingleObject(d.blockDone, 50);
        for (int i = 0; i < kBlocks && !d.stop.load(); ++i) {
            WAVEHDR& header = d.headers[size_t(i)];
            if (!(header.dwFlags & WHDR_DONE)) continue;
            MixInto(d, d.blocks[size_t(i)]);
            header.dwFlags &= ~DWORD(WHDR_DONE);
            waveOutWrite(d.out, &header, sizeof header);
        }
    }
}

void FeedNowhere(Device& d) {
    const bool paused = keepDummyPaused;
    auto due = std::chrono::steady_clock::now();
    while (!d.stop.load()) {
        due += std::chrono::microseconds(1000000LL * kBlockFrames / kRate);
        std::this_thread::sleep_until(due);
        if (!paused) internal::Mix(d.mixed.data(), kBlockFrames);
    }
}

void CloseDevice() {
    Device& d = State();
    d.stop = true;
    if (d.feeder.joinable()) d.feeder.join();
    if (d.out) {
        waveOutReset(d.out);
        for (WAVEHDR& header : d.headers)
            if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(d.out, &header, sizeof header);
        waveOutClose(d.out);
    }
    if (d.blockDone) CloseHandle(d.blockDone);
    d.out = nullptr;
    d.blockDone = nullptr;
    d.headers = {};
    d.driver.clear();
    d.stop = false;
}

bool OpenWaveOut() {
    Device& d = State();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = kRate * 4;
    d.blockDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!d.blockDone) return false;
    if (waveOutOpen(&d.out, WAVE_MAPPER, &format, DWORD_PTR(d.blockDone), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        d.out = nullptr;
        CloseHandle(d.blockDone);
        d.blockDone = nullptr;
        return false;
    }
    internal::SetMixRate(kRate);
    d.mixed.assign(size_t(kBlockFrames) * 2, 0.0f);
    for (int i = 0; i < kBlocks; ++i) {
        d.blocks[size_t(i)].assign(size_t(kBlockFrames) * 2, 0);
        WAVEHDR& header = d.headers[size_t(i)];
        header.lpData = reinterpret_cast<LPSTR>(d.blocks[size_t(i)].data());
        header.dwBufferLength = DWORD(kBlockFrames * 4);
        waveOutPrepareHeader(d.out, &header, sizeof header);
        header.dwFlags |= WHDR_DONE;  // ready to be mixed and queued
    }
    d.driver = kWaveOut;
    d.feeder = std::thread([&d] { FeedWaveOut(d); });
    SetEvent(d.blockDone);
    return true;
}

void OpenNowhere() {
    Device& d = State();
    internal::SetMixRate(kRate);
    d.mixed.assign(size_t(kBlockFrames) * 2, 0.0f);
    d.driver = kDummy;
    d.feeder = std::thread([&d] { FeedNowhere(d); });
}

}  // namespace

std::vector<std::string> AudioListDrivers() { return {kWaveOut}; }

bool AudioHasDriver(const std::string& name) { return name == kWaveOut; }

bool AudioEnableOpenAL() { return false; }

bool AudioUseDriver(const std::string& name) {
    Device& d = State();
    // The device that plays already is the one that would open again.
    if (!d.driver.empty() && (d.driver == name || (name != kDummy && d.driver == kWaveOut))) return true;
    CloseDevice();
    if (name != kDummy && OpenWaveOut()) return true;
    OpenNowhere();
    return true;
}

std::string AudioStartedDriver() { return State().driver; }

bool AudioStartWithoutDisplay() { return true; }

void AudioStopWithoutDisplay() { CloseDevice(); }

void seams::KeepDummyAudioPaused(bool on) { keepDummyPaused = on; }

}  // namespace platform
