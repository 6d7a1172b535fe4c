// Sound through Web Audio: a script node pulls blocks from the core's mixer.
// Browsers start a page's sound only after the player's first key or click;
// the page resumes the context then (page/index.html says so until it does).
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/seams.h"

namespace platform {

namespace {

constexpr const char* kDriver = "webaudio";
constexpr int kBlockFrames = 2048;  // about 43 ms at 48 kHz: no gaps while a frame runs long
constexpr int kMixRate = 48000;
bool started = false;

// The mixer runs at the rate asked for; the browser resamples. The context
// itself is made at the player's first key or click (the page calls
// heronStartSound then, or at once if that came first): a context made
// earlier could not play yet, and making one holds the loading page up.
EM_JS(int, heron_start_audio, (int blockFrames, int rate), {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return 0;
    Module["heronStartSound"] = () => {
        if (Module["heronAudio"]) return Module["heronAudio"].resume();
        let context;
        try {
            context = new AudioContext({ sampleRate: rate });
        } catch (e) {
            context = new AudioContext();  // a browser without the option: the pitch is off, the game goes on
        }
        const node = context.createScriptProcessor(blockFrames, 0, 2);
        const bytes = blockFrames * 2 * 4;
        let buffer = 0;
        node.onaudioprocess = (event) => {
            if (!buffer) buffer = _malloc(bytes);
            _heron_mix(buffer, blockFrames);
            const mixed = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + blockFrames * 2);
            const left = event.outputBuffer.getChannelData(0), right = event.outputBuffer.getChannelData(1);
            for (let i = 0; i < blockFrames; ++i) {
                left[i] = mixed[2 * i];
                right[i] = mixed[2 * i + 1];
            }
        };
        node.connect(context.destination);
        Module["heronAudio"] = context;
        return context.resume();
    };
    if (Module["heronHeardPlayer"]) Module["heronStartSound"]();
    return rate;
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void heron_mix(float* stereo, int frames) { internal::Mix(stereo, frames); }

std::vector<std::string> AudioListDrivers() { return {kDriver}; }
bool AudioHasDriver(const std::string& name) { return name == kDriver; }
bool AudioEnableOpenAL() { return false; }

bool AudioUseDriver(const std::string&) {
    if (started) return true;
    const int rate = heron_start_audio(kBlockFrames, kMixRate);
    if (rate <= 0) return false;
    internal::SetMixRate(rate);
    started = true;
    return true;
}

std::string AudioStartedDriver() { return started ? kDriver : ""; }
bool AudioStartWithoutDisplay() { return false; }
void AudioStopWithoutDisplay() {}
void seams::KeepDummyAudioPaused(bool) {}

}  // namespace platform
