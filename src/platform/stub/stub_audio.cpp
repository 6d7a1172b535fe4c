// The stub back-end's sound: no device and no decoder. The game runs silent;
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
Handle AudioLoadWav(const std::string&, int) { return 0; }
void seams::KeepDummyAudioPaused(bool) {}

}  // namespace platform
