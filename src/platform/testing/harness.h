#pragma once
// Controls for tests: a clock that sleeping advances, scripted input, a hook
// called at every presented frame, slow frames, a fixed date, a process exit
// that throws instead of ending the test program and writes that do not wait
// for the disk. From its first call on, the harness answers for the program's
// clock, date, frames, exit and waits for the disk. Part of the testing
// library: tests, fuzz harnesses, benchmarks and the soak link it, the
// program never does.
#include <functional>
#include <string>

#include "platform/seams.h"
#include "platform/system.h"

namespace platform::harness {

// The manual clock starts at startMs; SleepMs(n) advances it by n at once.
void UseManualClock(uint32_t startMs);
void UseRealClock();
void AdvanceClock(uint32_t ms);
// Every Present advances the manual clock by this many ms (a "slow machine").
void SetFrameCost(uint32_t ms);

// Called at every Present with the count of presents so far; tests script
// input frame by frame from here.
void SetFrameHook(std::function<void(long long frame)> hook);
long long PresentCount();
// Called after every sleep of the manual clock with the new time, so tests can
// script input during waits that draw nothing (key-release waits, pauses).
void SetSleepHook(std::function<void(uint32_t nowMs)> hook);
// Called after every sleep of a wait that draws nothing (key-release waits,
// the closing screen's waits), after the sleep hook.
void SetIdleHook(std::function<void()> hook);

void SetKey(int vk, bool down);  // a press also counts as a hit
void ReleaseAllKeys();
void TypeText(const std::string& latin1);
void TypeCharacter(int code);  // one typed character, any code a keyboard may send
void SetMouseButton(int button, bool down);
void SetPointer(float x, float y);  // virtual units
void RequestClose(bool on);

// Fake joysticks replace the real ones when count > 0.
void SetFakeJoysticks(int count, int buttons = 12);
void SetJoystickAxis(int index, int axis, float value);
void SetJoystickHat(int index, float hat);
void SetJoystickButton(int index, int button, bool down);

void SetFixedDateTime(const LocalDateTime& when);
void UseRealDateTime();

// ExitProcess throws this when set, so a test can watch the closing screen end.
struct ProcessExit {
    int code;
};
void ThrowOnExit(bool on);

// Files are still written to a temporary file and renamed over the old one,
// but nothing waits for the disk (fsync): for programs that write thousands
// of files a second and never lose power.
void SkipDiskSync(bool on);

// A sound file is still read whole on every load, but when its bytes are the
// ones last decoded from that path the loader hands out those samples again
// (sounds never change once loaded): for programs that load the same
// instruments thousands of times.
void ReuseDecodedSounds(bool on);

// The mixer makes this many frames per second (until a device opens again):
// a program that mixes long stretches by hand runs through the same span of
// every sound with fewer samples.
void SetMixRate(int hz);

// Test programs mix sound themselves (MixAudio): the "dummy" audio device
// then stays paused, so it never takes samples away from them. Set once at the
// start of a test program; Reset keeps it.
void MixAudioByHand(bool on);
// Mixes frames of interleaved stereo float samples as the device would.
void MixAudio(float* stereoOut, int frames);

// Displays opened while on skip neither an unchanged frame nor fill turned
// images with our own code: every frame is drawn by SDL alone. Reset turns it off.
void UsePlainRenderer(bool on);
// What the renderer's speed-ups did since the program started.
using seams::RendererCounts;
RendererCounts CountRendererShortcuts();
// While on, turned text is drawn a quad per glyph instead of as one picture of
// the whole text (the earlier way), for comparing pictures and times. Reset
// turns it off.
void DrawTurnedTextByGlyphs(bool on);
// While on, draws are watched (by the draw recorder too) but nothing is
// queued or drawn: for fuzz harnesses whose pictures nobody looks at. Reset
// turns it off.
void DiscardDraws(bool on);

// While on, host-name look-ups wait (5 s at most) as behind a name server
// that does not answer; numeric addresses are not looked up and pass.
void HoldNameLookups(bool on);
int HeldNameLookups();  // look-ups waiting in the hold now

// Forgets every harness setting and scripted input.
void Reset();

}  // namespace platform::harness
