// Reading any bytes as a replay: nothing reads outside its input, nothing
// grows past the bounds, and whatever is accepted means the same once written
// again.
#include <zlib.h>

#include "replays/replay.h"
#include "support/fuzz_support.h"

namespace {

void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += char((value >> shift) & 0xFF);
}

// The input as a body with a correct head and checksum around it, so the
// fuzzer reaches the body's reader instead of stopping at the checksum.
std::string Sealed(const std::string& body) {
    std::string bytes = "RPLY\1";
    PutU32(bytes, uint32_t(body.size()));
    bytes += body;
    PutU32(bytes, uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()))));
    return bytes;
}

void Read(const std::string& bytes) {
    Replay replay;
    if (DecodeReplay(bytes, replay) != ReplayProblem::None) return;
    if (replay.frames.size() > kReplayMaxFrames) fuzzing::Finding("a replay longer than the bound was accepted");
    if (replay.conditions.size() > kReplayMaxConditions) fuzzing::Finding("more conditions than the bound");
    // The writer's runs are the longest possible, so an accepted file written
    // by someone else may differ in bytes; what it means must not.
    Replay again;
    if (DecodeReplay(EncodeReplay(replay), again) != ReplayProblem::None || again.frames != replay.frames ||
        again.conditions != replay.conditions || again.score != replay.score || again.game != replay.game ||
        again.version != replay.version)
        fuzzing::Finding("an accepted replay did not survive writing it again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Read(bytes);
    Read(Sealed(bytes));
    return 0;
}
