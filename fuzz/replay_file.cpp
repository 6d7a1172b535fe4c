// Reading any bytes as a replay: nothing reads outside its input, nothing
// grows past the bounds, and whatever is accepted means the same once written
// again.
#include "replays/replay.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    if (DecodeReplay(bytes, replay) != ReplayProblem::None) return 0;
    if (replay.frames.size() > kReplayMaxFrames) fuzzing::Finding("a replay longer than the bound was accepted");
    if (replay.conditions.size() > kReplayMaxConditions) fuzzing::Finding("more conditions than the bound");
    // The writer's runs are the longest possible, so an accepted file written
    // by someone else may differ in bytes; what it means must not.
    Replay again;
    if (DecodeReplay(EncodeReplay(replay), again) != ReplayProblem::None || again.frames != replay.frames ||
        again.conditions != replay.conditions || again.game != replay.game || again.version != replay.version)
        fuzzing::Finding("an accepted replay did not survive writing it again");
    return 0;
}
