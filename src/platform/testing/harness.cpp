// The test harness: a system source of its own, and scripted input,
// pointer, joysticks, sound mixing and name look-ups through the platform's seams.
#include "platform/testing/harness.h"

#include <functional>

#include "platform/audio_mixer.h"
#include "platform/input_state.h"
#include "platform/internal.h"
#include "platform/seams.h"
#include "platform/system_source.h"

namespace platform {

namespace internal {

namespace {

// What the harness's system source answers with.
struct HarnessState {
    // While manualClock is set, MilliSecs reads manualMs, which moves only by AdvanceClock, sleeps
    // and frameCostMs per presented frame: with frameCostMs 16, three presents and a 10 ms sleep
    // move it by 58.
    bool manualClock = false;
    uint32_t manualMs = 0;
    uint32_t frameCostMs = 0;
    // Called after each present with the count that includes it.
    std::function<void(long long)> frameHook;
    // Called after each manual-clock sleep with the time after it.
    std::function<void(uint32_t)> sleepHook;
    // Called after idle sleeps only, so a test can tell them from other sleeps.
    std::function<void()> idleHook;
    // Counts every present since the takeover or the last Reset, manual clock or not.
    long long presentCount = 0;
    bool fixedDate = false;
    LocalDateTime date;
    bool throwOnExit = false;
    bool skipDiskSync = false;
    bool reuseDecodedSounds = false;
};

// The defaults of HarnessState answer as the real machine does.
HarnessState& Harness() {
    static HarnessState state;
    return state;
}

// The harness's answers, each falling back to the real machine while its
// setting is off.
class HarnessSource : public SystemSource {
public:
    uint32_t MilliSecs() override { return Harness().manualClock ? Harness().manualMs : SystemSource::MilliSecs(); }

    void Sleep(int ms) override {
        HarnessState& harness = Harness();
        // With the real clock a sleep really waits, and sleepHook is not called.
        if (!harness.manualClock) return SystemSource::Sleep(ms);
        harness.manualMs += static_cast<uint32_t>(ms);
        if (harness.sleepHook) harness.sleepHook(harness.manualMs);
    }

    // The idle hook runs after the sleep, on the real clock as on the manual one.
    void IdleSleep(int ms) override {
        Sleep(ms);
        if (Harness().idleHook) Harness().idleHook();
    }

    LocalDateTime Now() override { return Harness().fixedDate ? Harness().date : SystemSource::Now(); }

    // The count goes up before the hook runs, so the hook of the first present gets 1; the frame
    // cost is added before the hook too, so the hook sees the clock after the frame.
    void AfterPresent() override {
        HarnessState& harness = Harness();
        ++harness.presentCount;
        if (harness.manualClock) harness.manualMs += harness.frameCostMs;
        if (harness.frameHook) {
            // A copy, so a hook that replaces itself is not destroyed mid-call.
            const auto hook = harness.frameHook;
            hook(harness.presentCount);
        }
    }

    // While skipDiskSync is on, the real sync is not even tried and success is reported.
    bool SyncToDisk(int fd) override { return Harness().skipDiskSync || SystemSource::SyncToDisk(fd); }

    bool ReuseDecodedSounds() override { return Harness().reuseDecodedSounds; }

    // The throw lets a test catch the exit code and go on; otherwise the real machine ends the
    // process.
    void Exit(int code) override {
        if (Harness().throwOnExit) throw harness::ProcessExit{code};
        SystemSource::Exit(code);
    }
};

// The harness takes over the program's time from the first of its calls on.
HarnessState& TakeOver() {
    // Installs the harness source again on every harness call, so a source put in meanwhile (the
    // stepped clock of UseSteppedClock) is replaced by the next harness call.
    static HarnessSource source;
    UseSource(&source);
    return Harness();
}

}  // namespace
}  // namespace internal

namespace harness {

using internal::TakeOver;

// The clock stays at startMs until something moves it.
void UseManualClock(uint32_t startMs) {
    TakeOver().manualClock = true;
    TakeOver().manualMs = startMs;
}

void UseRealClock() { TakeOver().manualClock = false; }

// Adds to manualMs even while the real clock is in use, but UseManualClock overwrites the value,
// so an advance made before it is lost.
void AdvanceClock(uint32_t ms) { TakeOver().manualMs += ms; }

void SetFrameCost(uint32_t ms) { TakeOver().frameCostMs = ms; }

// A hook may replace itself, since AfterPresent calls a copy.
void SetFrameHook(std::function<void(long long frame)> hook) { TakeOver().frameHook = std::move(hook); }

long long PresentCount() { return TakeOver().presentCount; }

void SetSleepHook(std::function<void(uint32_t nowMs)> hook) { TakeOver().sleepHook = std::move(hook); }

void SetIdleHook(std::function<void()> hook) { TakeOver().idleHook = std::move(hook); }

void SetKey(int vk, bool down) {
    if (down)
        internal::PressKey(vk);
    else
        internal::ReleaseKey(vk);
}

void ReleaseAllKeys() { internal::ReleaseAllKeys(); }

// Each byte is queued as one code 0..255; reading through unsigned char keeps bytes above 127 from
// becoming negative codes.
void TypeText(const std::string& latin1) {
    for (unsigned char c : latin1) internal::QueueTypedChar(c);
}

void TypeCharacter(int code) { internal::QueueTypedChar(code); }

void SetMouseButton(int button, bool down) {
    if (down)
        internal::PressMouseButton(button);
    else
        internal::ReleaseMouseButton(button);
}

void SetPointer(float x, float y) { seams::ScriptPointer(x, y); }

void RequestClose(bool on) { internal::SetCloseRequested(on); }

void SetFakeJoysticks(int count, int buttons) { internal::SetFakeJoysticks(count, buttons); }
void SetJoystickAxis(int index, int axis, float value) { internal::SetFakeJoystickAxis(index, axis, value); }
void SetJoystickHat(int index, float hat) { internal::SetFakeJoystickHat(index, hat); }
void SetJoystickButton(int index, int button, bool down) {
    internal::SetFakeJoystickButton(index, button, down);
}

void SetFixedDateTime(const LocalDateTime& when) {
    TakeOver().fixedDate = true;
    TakeOver().date = when;
}

void UseRealDateTime() { TakeOver().fixedDate = false; }

// With this on, ExitProcess throws ProcessExit instead of ending the process.
void ThrowOnExit(bool on) { TakeOver().throwOnExit = on; }

void SkipDiskSync(bool on) { TakeOver().skipDiskSync = on; }
void ReuseDecodedSounds(bool on) { TakeOver().reuseDecodedSounds = on; }
void SetMixRate(int hz) { internal::SetMixRate(hz); }

void MixAudioByHand(bool on) { seams::KeepDummyAudioPaused(on); }
void MixAudio(float* stereoOut, int frames) { internal::Mix(stereoOut, frames); }

void UsePlainRenderer(bool on) { seams::UsePlainRenderer(on); }
RendererCounts CountRendererShortcuts() { return seams::CountRendererShortcuts(); }
void DrawTurnedTextByGlyphs(bool on) { seams::DrawTurnedTextByGlyphs(on); }
void DiscardDraws(bool on) { seams::discardDraws = on; }

// Settings go back to the real machine's answers, but the harness source stays installed and
// answers through them. The mix rate, mixing by hand and the draw recorder keep their settings.
void Reset() {
    // A fresh state drops every hook and sets the present count back to 0.
    TakeOver() = internal::HarnessState{};
    seams::UsePlainRenderer(false);
    seams::DrawTurnedTextByGlyphs(false);
    seams::discardDraws = false;
    internal::ResetInputState();
    internal::SetFakeJoysticks(0, 0);
    internal::ResetPointerScript();
    // Lets name look-ups still held in the hold go on.
    internal::HoldNameLookups(false);
}

void HoldNameLookups(bool on) { internal::HoldNameLookups(on); }
int HeldNameLookups() { return internal::HeldNameLookups(); }

}  // namespace harness
}  // namespace platform
