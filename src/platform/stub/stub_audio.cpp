// The stub back-end's sound: no device. The game runs silent;
// the mixer itself (the core's) still mixes offline.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/seams.h"

namespace platform {

std::vector<std::string> AudioListDrivers() { return {}; }
bool AudioHasDriver(const std::string&) { return false; }
bool AudioEnableOpenAL() { return false; }
bool AudioUseDriver(const std::string&) { return false; }
std::string AudioStartedDriver() { return ""; }
bool AudioStartWithoutDisplay() { return false; }
void AudioStopWithoutDisplay() {}
void seams::KeepDummyAudioPaused(bool) {}

}  // namespace platform
