#pragma once
// The audio layer: named drivers, WAV sounds and channels mixed by our own
// mixer. A channel is one voice: cue (paused, from the start), volume, pan,
// rate, resume, stop, is-playing. Volume, pan and rate set between cue and
// resume apply from the first sample.
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

std::vector<std::string> AudioListDrivers();  // SDL's audio drivers, at most 100
bool AudioHasDriver(const std::string& name);
bool AudioEnableOpenAL();  // no OpenAL here: always false
// Opens the device with the named driver; when it cannot start, the next
// drivers of the list are tried in turn. Returns true when some driver started.
bool AudioUseDriver(const std::string& name);
std::string AudioStartedDriver();  // "" when the game runs silent
// For programs without a window (the song player): starts SDL's audio, with
// its handling of Ctrl+C as a close request, and closes it again.
bool AudioStartWithoutDisplay();
void AudioStopWithoutDisplay();

Handle AudioLoadWav(const std::string& path, int flags);
void AudioFreeSound(Handle sound);
Handle AudioNewChannel();
Handle AudioCue(Handle sound, Handle channel = 0);  // channel 0: a new one
void AudioSetVolume(Handle channel, float volume);  // 0..1, at once
void AudioSetPan(Handle channel, float pan);        // -1 left .. +1 right
void AudioSetRate(Handle channel, float rate);      // 1 = as recorded
void AudioResume(Handle channel);
void AudioStop(Handle channel);
bool AudioIsPlaying(Handle channel);
void AudioFreeChannel(Handle channel);

// What a channel holds, for tests and the settings panel.
struct ChannelInfo {
    Handle sound = 0;
    float volume = 1, pan = 0, rate = 1;
    bool cued = false, playing = false, stopped = false;
};
ChannelInfo AudioGetChannelInfo(Handle channel);
// How many channel records the mixer keeps, in use or freed and waiting to be
// used again: the most channels that were ever in use at once.
int AudioChannelRecords();
// The same mix for an offline render, with no device open to take samples
// away, at AudioMixRate() frames per second.
void AudioMixOffline(float* stereoOut, int frames);
int AudioMixRate();

}  // namespace platform
