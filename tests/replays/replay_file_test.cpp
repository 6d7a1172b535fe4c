// Replay files: what goes in comes out, a minute of play stays small, and any
// damage, truncation, foreign file or hostile count is refused, never read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>

#include "replays/replay.h"
#include "replays/replay_files.h"
#include "support/temp_folder.h"

namespace {

// Frame i holds (i / framesPerChange) % 5, so words come in blocks of framesPerChange cycling
// through 0 to 4: Sample(7, 3) gives 0,0,0,1,1,1,2.
Replay Sample(size_t frames, size_t framesPerChange) {
    Replay replay;
    replay.game = "#7 : Test Game";
    replay.version = "1.0.0";
    replay.conditions = {{"path", "1"}, {"virtualWidth", "1280"}};
    replay.score = -123456;  // signed, and every byte of it differs
    for (size_t i = 0; i < frames; ++i) replay.frames.push_back(uint16_t((i / framesPerChange) % 5));
    return replay;
}

// Compares every field the codec stores; the failure tests also use it to prove a refused decode
// left its output as it was.
bool Same(const Replay& a, const Replay& b) {
    return a.game == b.game && a.version == b.version && a.conditions == b.conditions && a.score == b.score &&
           a.frames == b.frames;
}

TEST(ReplayCodec, WhatIsWrittenIsReadBack) {
    struct Case {
        const char* what;
        size_t frames, framesPerChange;
    } cases[] = {
        {"no frames", 0, 1},
        {"one frame", 1, 1},
        {"a new word every frame", 500, 1},
        {"runs needing two length groups", 3000, 1000},
        {"runs needing three length groups", 100000, 50000},
    };
    // Each case round-trips a fresh sample: 3000 frames at 1000 per change make three runs of
    // 1000, and 100000 at 50000 make two runs of 50000.
    for (const Case& c : cases) {
        const Replay written = Sample(c.frames, c.framesPerChange);
        Replay read;
        ASSERT_EQ(DecodeReplay(EncodeReplay(written), read), ReplayProblem::None) << c.what;
        EXPECT_TRUE(Same(read, written)) << c.what;
    }
    Replay allWords;
    // Steps of 257 end exactly on 0xFFFF (255 * 257 = 65535), giving 256 distinct words, a
    // different one every frame.
    for (uint32_t word = 0; word <= 0xFFFF; word += 257) allWords.frames.push_back(uint16_t(word));
    Replay read;
    ASSERT_EQ(DecodeReplay(EncodeReplay(allWords), read), ReplayProblem::None);
    EXPECT_EQ(read.frames, allWords.frames);
    EXPECT_EQ(read.Condition("path"), "");
    EXPECT_EQ(Sample(1, 1).Condition("virtualWidth"), "1280");
}

TEST(ReplayCodec, StringsAndConditionsAreKeptWholeToTheirBoundsAndCutPastThem) {
    Replay written = Sample(10, 3);
    written.game = std::string(255, 'g');
    // A 256-character version is one past the bound and comes back as its first 255 characters,
    // while the 255-character game comes back whole.
    written.version = std::string(256, 'v');
    written.conditions.clear();
    // One condition more than kReplayMaxConditions is written; the reader keeps the first
    // kReplayMaxConditions and drops the extra one at the end.
    for (size_t k = 0; k <= kReplayMaxConditions; ++k)
        written.conditions.emplace_back("key" + std::to_string(k), std::string(255, char('a' + k % 26)));
    Replay read;
    ASSERT_EQ(DecodeReplay(EncodeReplay(written), read), ReplayProblem::None);
    EXPECT_EQ(read.game, written.game);
    EXPECT_EQ(read.version, std::string(255, 'v'));
    ASSERT_EQ(read.conditions.size(), kReplayMaxConditions);
    EXPECT_EQ(read.conditions.back(), written.conditions[kReplayMaxConditions - 1]);
}

// 3600 frames with a change every six make 600 runs, which must still encode to under 4096 bytes.
TEST(ReplayCodec, AMinuteOfSteeringTakesAFewKilobytesAtMost) {
    // A change of what is held every six frames is far busier than a player.
    EXPECT_LT(EncodeReplay(Sample(3600, 6)).size(), 4096u);
}

TEST(ReplayCodec, EveryTruncationAndEveryFlippedBitIsRefused) {
    const std::string bytes = EncodeReplay(Sample(400, 7));
    // read starts as a copy of untouched, so the final Same check catches anything a refused
    // decode wrote into it.
    Replay untouched = Sample(1, 1), read = untouched;
    // Every prefix shorter than the whole encoding, the empty one included, must be refused.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_NE(DecodeReplay(bytes.substr(0, length), read), ReplayProblem::None) << "cut to " << length;
    // One extra zero byte past the end must be refused as well, so trailing bytes are not ignored.
    EXPECT_NE(DecodeReplay(bytes + '\0', read), ReplayProblem::None);
    for (size_t at = 0; at < bytes.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = bytes;
            // Flips one bit at a time, so each of the eight bits of every byte is tried once.
            damaged[at] = char(damaged[at] ^ (1 << bit));
            EXPECT_NE(DecodeReplay(damaged, read), ReplayProblem::None) << "byte " << at << " bit " << bit;
        }
    EXPECT_TRUE(Same(read, untouched));
}

// A body with a correct length and checksum around it: only the reader's own
// checks stand between these bytes and the game.
std::string Wrapped(const std::string& body, char format = 1) {
    // Lays out the magic "RPLY", one format byte, the body length as four little-endian bytes, the
    // body, then a CRC-32 of all bytes before it, also little-endian; a 3-byte body gets length
    // bytes 03 00 00 00.
    std::string bytes = std::string("RPLY") + format;
    for (int shift = 0; shift < 32; shift += 8) bytes += char((body.size() >> shift) & 0xFF);
    bytes += body;
    const uint32_t sum = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    for (int shift = 0; shift < 32; shift += 8) bytes += char((sum >> shift) & 0xFF);
    return bytes;
}

// Four little-endian bytes, lowest first: 3 becomes 03 00 00 00.
std::string U32(uint32_t value) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) out += char((value >> shift) & 0xFF);
    return out;
}

// Bodies here hold the two names, a condition count byte, four bytes of zero, a four-byte frame
// count of 3, and a tail; the sound case's tail 5 0 3 makes exactly three frames, and most other
// cases change only that tail or the count.
TEST(ReplayCodec, WellSealedButHostileBodiesAreRefused) {
    // Each string is preceded by one length byte, so \1g is the one-character string g.
    const std::string names = std::string("\1g\1v", 4);  // game "g", version "v"
    const std::string noConditions(1, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        ReplayProblem expected;
    } cases[] = {
        {"a sound body", Wrapped(names + noConditions + U32(0) + U32(3) + std::string("\5\0\3", 3)), ReplayProblem::None},
        {"not our magic", "GIF89a" + std::string(20, '\0'), ReplayProblem::NotAReplay},
        {"a newer format", Wrapped(names + noConditions + U32(0) + U32(0), 2), ReplayProblem::NewerFormat},
        {"format zero", Wrapped(names + noConditions + U32(0) + U32(0), 0), ReplayProblem::Damaged},
        {"a run of no frames", Wrapped(names + noConditions + U32(0) + U32(3) + std::string("\5\0\0\5\0\3", 6)),
         ReplayProblem::Damaged},
        {"runs past the frame count", Wrapped(names + noConditions + U32(0) + U32(3) + std::string("\5\0\4", 3)),
         ReplayProblem::Damaged},
        {"bytes after the last run", Wrapped(names + noConditions + U32(0) + U32(3) + std::string("\5\0\3\0", 4)),
         ReplayProblem::Damaged},
        {"a run length that never ends",
         Wrapped(names + noConditions + U32(0) + U32(3) + std::string("\5\0", 2) + std::string(6, '\x80') + '\1'),
         ReplayProblem::Damaged},
        {"more frames than an hour", Wrapped(names + noConditions + U32(0) + U32(kReplayMaxFrames + 1)),
         ReplayProblem::TooLong},
        {"four billion frames", Wrapped(names + noConditions + U32(0) + U32(0xFFFFFFFF)), ReplayProblem::TooLong},
        {"too many conditions", Wrapped(names + char(kReplayMaxConditions + 1)), ReplayProblem::Damaged},
        {"a string past the end", Wrapped(std::string("\xFFg", 2)), ReplayProblem::Damaged},
    };
    // Each case decodes into a fresh Replay and must give exactly the expected problem: a count of
    // 0xFFFFFFFF is TooLong, while a string length of 255 with one byte left is Damaged.
    for (const Case& c : cases) {
        Replay read;
        EXPECT_EQ(DecodeReplay(c.bytes, read), c.expected) << c.what;
    }
}

// Each test gets its own TempFolder, and PathOf names a file inside it.
class ReplayFiles : public ::testing::Test {
protected:
    testing_support::TempFolder folder_;
    std::string PathOf(const char* name) { return (folder_.path() / name).string(); }
    void Write(const char* name, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any load reads the file.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
};

TEST_F(ReplayFiles, ASavedReplayLoadsBackForItsOwnGameOnly) {
    const Replay written = Sample(900, 11);
    ASSERT_TRUE(SaveReplay(PathOf("best.rpl"), written));
    Replay read;
    std::string message;
    ASSERT_TRUE(LoadReplay(PathOf("best.rpl"), written.game, read, message)) << message;
    EXPECT_TRUE(Same(read, written));

    Replay untouched;
    // Loading for a different game title fails, the message gives the path and the recorded title,
    // and the output stays empty.
    EXPECT_FALSE(LoadReplay(PathOf("best.rpl"), "#8 : Other Game", untouched, message));
    EXPECT_EQ(message, PathOf("best.rpl") + " is a replay of another game (#7 : Test Game)");
    EXPECT_TRUE(untouched.frames.empty());
}

TEST_F(ReplayFiles, EachProblemGetsAMessageNamingTheFile) {
    std::string damaged = EncodeReplay(Sample(50, 3));
    damaged[damaged.size() / 2] ^= 1;
    Write("damaged.rpl", damaged);
    Write("picture.rpl", "\x89PNG\r\n");
    // One byte past kReplayMaxBytes, so it is refused as too large.
    Write("huge.rpl", std::string(kReplayMaxBytes + 1, 'R'));
    std::string newer = EncodeReplay(Sample(5, 1));
    // Byte 4 is the format byte after the four-byte magic, set here to 9.
    newer[4] = 9;
    Write("newer.rpl", newer);
    struct Case {
        const char* name;
        const char* says;
    } cases[] = {
        {"absent.rpl", "No replay at "},
        {"damaged.rpl", " is damaged"},
        {"picture.rpl", " is not a replay"},
        {"huge.rpl", " is too large to be a replay"},
        {"newer.rpl", " was recorded by a newer version of the game"},
    };
    for (const Case& c : cases) {
        Replay read = Sample(2, 1);
        std::string message;
        EXPECT_FALSE(LoadReplay(PathOf(c.name), "#7 : Test Game", read, message)) << c.name;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find(PathOf(c.name)), std::string::npos) << message;
        // A failed load must leave the prefilled output unchanged.
        EXPECT_TRUE(Same(read, Sample(2, 1))) << c.name;
    }
}

TEST_F(ReplayFiles, AFailedSaveKeepsTheReplayAlreadyThere) {
    const Replay kept = Sample(30, 2);
    ASSERT_TRUE(SaveReplay(PathOf("last.rpl"), kept));
    // The temporary file's place is taken by a folder, so the write fails.
    std::filesystem::create_directory(PathOf("last.rpl.tmp"));
    // The save returns false, and the file saved before still loads with its old contents.
    EXPECT_FALSE(SaveReplay(PathOf("last.rpl"), Sample(60, 4)));
    Replay read;
    std::string message;
    ASSERT_TRUE(LoadReplay(PathOf("last.rpl"), kept.game, read, message)) << message;
    EXPECT_TRUE(Same(read, kept));
}

}  // namespace
