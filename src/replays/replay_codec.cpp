// The replay file's bytes. Little-endian throughout:
//   "RPLY", format byte, body length (4 bytes), body, CRC-32 of all before it (4 bytes)
// The body: game and version as short strings (a length byte, then the
// bytes), a count byte and that many key/value pairs of short strings, the
// score the recording game reached (4 bytes, signed), the frame count (4 bytes), then runs of equal input words: the word (2 bytes)
// and how many frames it lasts, in 7-bit groups, low group first. A minute of
// play is a few hundred runs, so a few hundred bytes to a few kilobytes.
#include "replays/replay.h"

#include <algorithm>

#include "platform/crc32.h"

namespace {

constexpr char kMagic[4] = {'R', 'P', 'L', 'Y'};
constexpr uint8_t kFormat = 1;
constexpr size_t kHeadBytes = sizeof kMagic + 1 + 4;
constexpr size_t kTailBytes = 4;

void PutU16(std::string& out, uint32_t value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void PutU32(std::string& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutShortString(std::string& out, const std::string& text) {
    const size_t length = std::min<size_t>(text.size(), 255);
    out += char(length);
    out.append(text, 0, length);
}

void PutRunLength(std::string& out, uint32_t count) {
    while (count >= 0x80) {
        out += char(0x80 | (count & 0x7F));
        count >>= 7;
    }
    out += char(count);
}

uint32_t Checksum(const std::string& bytes, size_t length) {
    return platform::Crc32(0, bytes.data(), length);
}

// Reads the body front to back; every read says whether the bytes were there.
class BodyReader {
public:
    BodyReader(const std::string& bytes, size_t begin, size_t end) : bytes_(bytes), at_(begin), end_(end) {}

    bool Byte(uint32_t& value) {
        if (at_ >= end_) return false;
        value = uint8_t(bytes_[at_++]);
        return true;
    }
    bool U16(uint32_t& value) {
        uint32_t low, high;
        if (!Byte(low) || !Byte(high)) return false;
        value = low | (high << 8);
        return true;
    }
    bool U32(uint32_t& value) {
        uint32_t low, high;
        if (!U16(low) || !U16(high)) return false;
        value = low | (high << 16);
        return true;
    }
    bool ShortString(std::string& text) {
        uint32_t length;
        if (!Byte(length) || length > end_ - at_) return false;
        text.assign(bytes_, at_, length);
        at_ += length;
        return true;
    }
    // At most five groups: anything longer is not a count we wrote.
    bool RunLength(uint32_t& count) {
        count = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint32_t group;
            if (!Byte(group)) return false;
            count |= (group & 0x7F) << shift;
            if (!(group & 0x80)) return true;
        }
        return false;
    }
    bool AtEnd() const { return at_ == end_; }

private:
    const std::string& bytes_;
    size_t at_;
    size_t end_;
};

ReplayProblem ReadBody(BodyReader& body, Replay& replay) {
    uint32_t conditionCount = 0, frameCount = 0;
    if (!body.ShortString(replay.game) || !body.ShortString(replay.version) || !body.Byte(conditionCount))
        return ReplayProblem::Damaged;
    if (conditionCount > kReplayMaxConditions) return ReplayProblem::Damaged;
    for (uint32_t i = 0; i < conditionCount; ++i) {
        std::string key, value;
        if (!body.ShortString(key) || !body.ShortString(value)) return ReplayProblem::Damaged;
        replay.conditions.emplace_back(std::move(key), std::move(value));
    }
    uint32_t score = 0;
    if (!body.U32(score)) return ReplayProblem::Damaged;
    replay.score = int32_t(score);
    if (!body.U32(frameCount)) return ReplayProblem::Damaged;
    if (frameCount > kReplayMaxFrames) return ReplayProblem::TooLong;
    replay.frames.reserve(frameCount);
    while (replay.frames.size() < frameCount) {
        uint32_t word, count;
        if (!body.U16(word) || !body.RunLength(count)) return ReplayProblem::Damaged;
        if (count == 0 || count > frameCount - replay.frames.size()) return ReplayProblem::Damaged;
        replay.frames.insert(replay.frames.end(), count, uint16_t(word));
    }
    return body.AtEnd() ? ReplayProblem::None : ReplayProblem::Damaged;
}

}  // namespace

std::string Replay::Condition(const std::string& key) const {
    for (const auto& [name, value] : conditions)
        if (name == key) return value;
    return "";
}

std::string EncodeReplay(const Replay& replay) {
    std::string body;
    PutShortString(body, replay.game);
    PutShortString(body, replay.version);
    const size_t conditionCount = std::min(replay.conditions.size(), kReplayMaxConditions);
    body += char(conditionCount);
    for (size_t i = 0; i < conditionCount; ++i) {
        PutShortString(body, replay.conditions[i].first);
        PutShortString(body, replay.conditions[i].second);
    }
    PutU32(body, uint32_t(replay.score));
    PutU32(body, uint32_t(replay.frames.size()));
    for (size_t start = 0; start < replay.frames.size();) {
        size_t end = start + 1;
        while (end < replay.frames.size() && replay.frames[end] == replay.frames[start]) ++end;
        PutU16(body, replay.frames[start]);
        PutRunLength(body, uint32_t(end - start));
        start = end;
    }

    std::string bytes(kMagic, sizeof kMagic);
    bytes += char(kFormat);
    PutU32(bytes, uint32_t(body.size()));
    bytes += body;
    PutU32(bytes, Checksum(bytes, bytes.size()));
    return bytes;
}

ReplayProblem DecodeReplay(const std::string& bytes, Replay& replay) {
    if (bytes.size() < sizeof kMagic || !std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin()))
        return ReplayProblem::NotAReplay;
    if (bytes.size() < kHeadBytes + kTailBytes) return ReplayProblem::Damaged;
    if (uint8_t(bytes[sizeof kMagic]) > kFormat) return ReplayProblem::NewerFormat;
    if (uint8_t(bytes[sizeof kMagic]) != kFormat) return ReplayProblem::Damaged;

    BodyReader head(bytes, sizeof kMagic + 1, kHeadBytes);
    uint32_t bodyLength = 0;
    head.U32(bodyLength);
    if (bodyLength != bytes.size() - kHeadBytes - kTailBytes) return ReplayProblem::Damaged;
    BodyReader tail(bytes, bytes.size() - kTailBytes, bytes.size());
    uint32_t stored = 0;
    tail.U32(stored);
    if (stored != Checksum(bytes, bytes.size() - kTailBytes)) return ReplayProblem::Damaged;

    Replay read;
    BodyReader body(bytes, kHeadBytes, bytes.size() - kTailBytes);
    const ReplayProblem problem = ReadBody(body, read);
    if (problem == ReplayProblem::None) replay = std::move(read);
    return problem;
}
