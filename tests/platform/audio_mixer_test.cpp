/*
 * Tests the platform audio mixer through its public calls: WAV files are built byte by byte in
 * memory, written to disk, loaded, cued on channels and mixed through the harness into interleaved
 * stereo floats that are checked sample by sample. The Mixer fixture starts the dummy driver and
 * frees, in TearDown, every channel and sound it was handed through Load and Track. Call order
 * matters throughout: a cue stays silent until resume, stop lasts until the channel is cued again,
 * and a finished one-shot can be cued again on the same channel. Other tests cover damaged files,
 * clamped settings, reused channel records with stale handles, and bad handles that must do
 * nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/testing/harness.h"
#include "support/temp_folder.h"

namespace {

using platform::Handle;

// Writes the low `bytes` bytes of value, least significant first, as RIFF needs; 36 with bytes 4
// gives 24 00 00 00, and with bytes 2 any higher bytes are dropped.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV file; samples are interleaved when channels is 2.
std::string WavBytes(const std::vector<int16_t>& samples, int channels, int rate) {
    // Two bytes per 16-bit sample; stereo samples are already interleaved in samples, so size()
    // counts both channels. Resulting layout: format chunk length at byte 16, channel count at 22,
    // data length at 40, samples from 44.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // 36 is the 44-byte header less the 8 bytes of "RIFF" and this length field.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    // Byte rate, e.g. 48000 mono gives 96000; the next field is the block align of one frame.
    PutLe(out, rate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    // The cast keeps the two's-complement bits, so -16384 is written as 00 C0.
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One stereo frame split out of the mixer's interleaved output.
struct Frame {
    float left, right;
};

// The mixer runs at 48 kHz with the dummy driver; every test leaves no
// channel running behind it.
class Mixer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::AudioUseDriver("dummy")); }
    void TearDown() override {
        for (Handle channel : channels_) platform::AudioFreeChannel(channel);
        for (Handle sound : sounds_) platform::AudioFreeSound(sound);
    }

    // Every call overwrites the same sound.wav, and the handle is tracked even when the load
    // failed.
    Handle Load(const std::vector<int16_t>& samples, int channels = 1, int rate = 48000) {
        WriteFile("sound.wav", WavBytes(samples, channels, rate));
        const Handle sound = platform::AudioLoadWav("sound.wav", 0);
        sounds_.push_back(sound);
        return sound;
    }
    Handle Track(Handle channel) {
        channels_.push_back(channel);
        return channel;
    }
    static std::vector<Frame> Mix(int frames) {
        // Prefilled with 99 so a frame the mixer leaves unwritten stands out instead of passing as
        // silence.
        std::vector<float> out(2 * static_cast<size_t>(frames), 99.0f);
        platform::harness::MixAudio(out.data(), frames);
        std::vector<Frame> mixed;
        for (int f = 0; f < frames; ++f) mixed.push_back({out[2 * f], out[2 * f + 1]});
        return mixed;
    }

    testing_support::TempFolder folder_;
    std::vector<Handle> channels_, sounds_;
};

// Not a fixture test, so it runs without the dummy driver started by SetUp.
TEST(AudioDrivers, ListLeavesOutDiskAndDummyStarts) {
    const std::vector<std::string> drivers = platform::AudioListDrivers();
    EXPECT_LE(drivers.size(), 100u);
    for (const std::string& name : drivers) {
        EXPECT_NE(name, "disk");
        EXPECT_TRUE(platform::AudioHasDriver(name));
    }
    EXPECT_FALSE(platform::AudioHasDriver("disk"));
    EXPECT_FALSE(platform::AudioHasDriver("no such driver"));
    EXPECT_FALSE(platform::AudioEnableOpenAL());

    // SDL_AUDIODRIVER (dummy in the test runs) is tried first whatever is asked.
    EXPECT_TRUE(platform::AudioUseDriver("no such driver"));
    // The started driver is compared only when the variable is set.
    if (const char* fromEnvironment = std::getenv("SDL_AUDIODRIVER")) {
        EXPECT_EQ(platform::AudioStartedDriver(), fromEnvironment);
    }
}

TEST_F(Mixer, DamagedWavFilesGiveNoSound) {
    const std::string good = WavBytes({1000, 2000, 3000, 4000}, 1, 48000);
    std::string noChannels = good;
    // Zeroes the low byte of the channel count, so the mono file claims no channels.
    noChannels[22] = 0;
    std::string hugeFormatChunk = good;
    // Makes the format chunk claim at least 0xFFFF bytes, far past the end of the file.
    hugeFormatChunk[16] = '\xFF';
    hugeFormatChunk[17] = '\xFF';
    // Empty, bare magic, cut inside the format chunk, no RIFF header at all, and a RIFF with a
    // data chunk but no format chunk; each must load as handle 0.
    const std::string damaged[] = {
        "",
        "RIFF",
        good.substr(0, 30),
        noChannels,
        hugeFormatChunk,
        std::string(500, '\x7F'),
        "RIFF\x10\0\0\0WAVEdata\0\0\0\0",
    };
    for (const std::string& bytes : damaged) {
        WriteFile("bad.wav", bytes);
        EXPECT_EQ(platform::AudioLoadWav("bad.wav", 0), 0) << "bytes: " << bytes.size();
    }
    EXPECT_EQ(platform::AudioLoadWav("missing.wav", 0), 0);
    EXPECT_EQ(platform::AudioLoadWav("", 0), 0);
}

// A data chunk that claims 4 GB but holds four samples: the four play, and
// nothing asks for the memory the damaged length claims.
TEST_F(Mixer, CutOffDataChunkPlaysWhatItHolds) {
    std::string bytes = WavBytes({8000, 8000, 8000, 8000}, 1, 48000);
    std::string length;
    PutLe(length, 0xF80000C8u, 4);
    // Only the length field changes; the file still holds eight data bytes.
    bytes.replace(40, 4, length);  // the data chunk's length
    WriteFile("cut.wav", bytes);
    const Handle sound = platform::AudioLoadWav("cut.wav", 0);
    ASSERT_NE(sound, 0);
    sounds_.push_back(sound);
    const Handle channel = Track(platform::AudioCue(sound));
    platform::AudioResume(channel);
    const std::vector<Frame> mixed = Mix(64);
    // 8000 of 32768 is about 0.24, so the first frame is heard; by frame 63 the four samples are
    // long done.
    EXPECT_GT(mixed[0].left, 0.0f);
    EXPECT_EQ(mixed[63].left, 0.0f);
    EXPECT_FALSE(platform::AudioIsPlaying(channel));
}

// One setting of volume, pan and rate with the first three frames it must produce.
struct FirstSamplesCase {
    const char* name;
    float volume, pan, rate;
    std::vector<Frame> expected;
};

TEST_F(Mixer, SettingsMadeBeforeResumeApplyFromTheFirstSample) {
    // 0.5, 0.25, -0.5, 1/8 as 16-bit samples.
    const Handle sound = Load({16384, 8192, -16384, 4096});
    ASSERT_NE(sound, 0);
    // Worked cases: volume 0.5 at pan 1 silences the left and halves the right, 0.5 to 0.25; pan
    // -0.5 halves only the right; rate 2 reads samples 0 and 2 and then runs out; rate 0.5 lands
    // halfway between 0.5 and 0.25, giving 0.375.
    const FirstSamplesCase cases[] = {
        {"as recorded", 1, 0, 1, {{0.5f, 0.5f}, {0.25f, 0.25f}, {-0.5f, -0.5f}}},
        {"half volume, full right", 0.5f, 1, 1, {{0, 0.25f}, {0, 0.125f}, {0, -0.25f}}},
        {"half left", 1, -0.5f, 1, {{0.5f, 0.25f}, {0.25f, 0.125f}, {-0.5f, -0.25f}}},
        {"double speed", 1, 0, 2, {{0.5f, 0.5f}, {-0.5f, -0.5f}, {0, 0}}},
        {"half speed interpolates", 1, 0, 0.5f, {{0.5f, 0.5f}, {0.375f, 0.375f}, {0.25f, 0.25f}}},
    };
    for (const FirstSamplesCase& c : cases) {
        const Handle channel = Track(platform::AudioCue(sound));
        ASSERT_NE(channel, 0) << c.name;
        platform::AudioSetVolume(channel, c.volume);
        platform::AudioSetPan(channel, c.pan);
        platform::AudioSetRate(channel, c.rate);
        EXPECT_FALSE(platform::AudioIsPlaying(channel)) << c.name << ": a cue waits for resume";
        // A cued channel mixes to zero until it is resumed.
        EXPECT_FLOAT_EQ(Mix(1)[0].left, 0.0f) << c.name << ": nothing plays before resume";
        platform::AudioResume(channel);
        const std::vector<Frame> mixed = Mix(3);
        for (size_t f = 0; f < 3; ++f) {
            EXPECT_FLOAT_EQ(mixed[f].left, c.expected[f].left) << c.name << " frame " << f;
            EXPECT_FLOAT_EQ(mixed[f].right, c.expected[f].right) << c.name << " frame " << f;
        }
        // Stopped so the next case hears only its own channel.
        platform::AudioStop(channel);
    }
}

TEST_F(Mixer, StereoSoundsAtOtherRatesAreResampled) {
    // Left 0.5 then 0.25, right -0.5 then -0.25, recorded at 24 kHz.
    const Handle sound = Load({16384, -16384, 8192, -8192}, 2, 24000);
    const Handle channel = Track(platform::AudioCue(sound));
    platform::AudioResume(channel);
    // At 24 kHz each source frame spans two output frames, so frame 1 is the linear midpoint:
    // 0.375 left, -0.375 right.
    const std::vector<Frame> mixed = Mix(3);
    EXPECT_FLOAT_EQ(mixed[0].left, 0.5f);
    EXPECT_FLOAT_EQ(mixed[0].right, -0.5f);
    EXPECT_FLOAT_EQ(mixed[1].left, 0.375f);
    EXPECT_FLOAT_EQ(mixed[1].right, -0.375f);
    EXPECT_FLOAT_EQ(mixed[2].left, 0.25f);
}

// Reused samples come only from the very bytes they were decoded from: a file
// changed under the same name gives its new sound.
TEST_F(Mixer, ReusedDecodedSoundsFollowTheFileBytes) {
    platform::harness::ReuseDecodedSounds(true);
    const struct {
        int16_t sample;
        float heard;
    } loads[] = {{16384, 0.5f}, {16384, 0.5f}, {8192, 0.25f}, {16384, 0.5f}};
    for (const auto& load : loads) {
        const Handle channel = Track(platform::AudioCue(Load({load.sample, load.sample})));
        platform::AudioResume(channel);
        EXPECT_FLOAT_EQ(Mix(1)[0].left, load.heard) << "sample " << load.sample;
        platform::AudioStop(channel);
    }
    // Turns off the harness setting this test enabled, so later tests do not reuse decoded sounds.
    platform::harness::Reset();
}

// A file cut short keeps the start of the bytes decoded before, yet it is a
// different file: its own, shorter sound is heard.
TEST_F(Mixer, ReusedDecodedSoundsNeedTheWholeFile) {
    platform::harness::ReuseDecodedSounds(true);
    const std::string whole = WavBytes(std::vector<int16_t>(4, 16384), 1, 48000);
    const struct {
        size_t cut;  // bytes left off the end
        float fourthFrame;
    } loads[] = {{0, 0.5f}, {4, 0.0f}, {0, 0.5f}};
    for (const auto& load : loads) {
        WriteFile("sound.wav", whole.substr(0, whole.size() - load.cut));
        const Handle sound = platform::AudioLoadWav("sound.wav", 0);
        sounds_.push_back(sound);
        ASSERT_NE(sound, 0u) << "cut " << load.cut;
        const Handle channel = Track(platform::AudioCue(sound));
        platform::AudioResume(channel);
        EXPECT_FLOAT_EQ(Mix(4)[3].left, load.fourthFrame) << "cut " << load.cut;
        platform::AudioStop(channel);
    }
    platform::harness::Reset();
}

TEST_F(Mixer, ChangesWhilePlayingApplyAtOnce) {
    const Handle sound = Load(std::vector<int16_t>(100, 16384));
    const Handle channel = Track(platform::AudioCue(sound));
    platform::AudioResume(channel);
    // After ten frames the channel is still mid-sound at full volume, centred: 0.5 on each side.
    EXPECT_FLOAT_EQ(Mix(10)[9].right, 0.5f);
    platform::AudioSetVolume(channel, 0.5f);
    platform::AudioSetPan(channel, -1);
    const Frame next = Mix(1)[0];
    // Volume 0.5 panned hard left: 0.5 times 0.5 on the left, nothing on the right.
    EXPECT_FLOAT_EQ(next.left, 0.25f);
    EXPECT_FLOAT_EQ(next.right, 0.0f);
}

TEST_F(Mixer, FinishedOneShotIsNotPlayingWithoutAStop) {
    const Handle sound = Load({16384, 16384, 16384, 16384});
    const Handle channel = Track(platform::AudioCue(sound));
    platform::AudioResume(channel);
    EXPECT_TRUE(platform::AudioIsPlaying(channel));
    const std::vector<Frame> mixed = Mix(8);
    EXPECT_FLOAT_EQ(mixed[3].left, 0.5f);
    // Four samples, then silence from frame 4.
    EXPECT_FLOAT_EQ(mixed[4].left, 0.0f);
    EXPECT_FALSE(platform::AudioIsPlaying(channel));
    // Running out is not a stop: stopped stays false, unlike the StopIsForGood case.
    EXPECT_FALSE(platform::AudioGetChannelInfo(channel).stopped);

    platform::AudioResume(channel);  // nothing left to play
    EXPECT_FALSE(platform::AudioIsPlaying(channel));
    // Cueing onto the finished channel returns the same handle and starts the sound from its first
    // sample again.
    EXPECT_EQ(platform::AudioCue(sound, channel), channel) << "a finished channel is used again";
    platform::AudioResume(channel);
    EXPECT_FLOAT_EQ(Mix(1)[0].left, 0.5f);
}

TEST_F(Mixer, StopIsForGood) {
    const Handle sound = Load(std::vector<int16_t>(1000, 16384));
    const Handle channel = Track(platform::AudioCue(sound));
    platform::AudioResume(channel);
    Mix(10);
    platform::AudioStop(channel);
    EXPECT_FALSE(platform::AudioIsPlaying(channel));
    // A stopped channel is not restarted by resume.
    platform::AudioResume(channel);
    EXPECT_FALSE(platform::AudioIsPlaying(channel));
    EXPECT_FLOAT_EQ(Mix(1)[0].left, 0.0f);
    const platform::ChannelInfo info = platform::AudioGetChannelInfo(channel);
    EXPECT_TRUE(info.stopped);
    // The stopped channel still names the sound it played.
    EXPECT_EQ(info.sound, sound);
}

TEST_F(Mixer, SumIsClippedAndSoundsOutliveTheirHandle) {
    const Handle sound = Load(std::vector<int16_t>(100, 24576));  // 0.75
    const Handle first = Track(platform::AudioCue(sound));
    const Handle second = Track(platform::AudioCue(sound));
    ASSERT_NE(first, second) << "channel 0 makes a new channel each time";
    platform::AudioResume(first);
    platform::AudioResume(second);
    // 0.75 plus 0.75 sums to 1.5 and is clipped to 1.0.
    EXPECT_FLOAT_EQ(Mix(1)[0].left, 1.0f);

    platform::AudioFreeSound(sound);
    EXPECT_FLOAT_EQ(Mix(1)[0].left, 1.0f) << "playing channels finish a freed sound";
    // A freed sound can no longer be cued, though voices already playing it go on.
    EXPECT_EQ(platform::AudioCue(sound), 0);
}

TEST_F(Mixer, SettingsAreClampedAndNonsenseIgnored) {
    const Handle channel = Track(platform::AudioNewChannel());
    platform::AudioSetVolume(channel, 7);
    platform::AudioSetPan(channel, -3);
    platform::AudioSetRate(channel, 0);
    platform::ChannelInfo info = platform::AudioGetChannelInfo(channel);
    EXPECT_FLOAT_EQ(info.volume, 1);
    EXPECT_FLOAT_EQ(info.pan, -1);
    EXPECT_GT(info.rate, 0) << "a channel at rate 0 would never finish";
    platform::AudioSetVolume(channel, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(platform::AudioGetChannelInfo(channel).volume, 1);
    // Checks the info read before the NaN: a channel made with no cue is not cued.
    EXPECT_FALSE(info.cued);
}

// A long run frees and makes channels without end: the records of freed
// channels are used again, and a handle kept after its free never reaches the
// record's next user, however often the record has been used since.
TEST_F(Mixer, FreedChannelsAreUsedAgainAndOldHandlesReachNothing) {
    const Handle sound = Load(std::vector<int16_t>(100, 16384));
    const int recordsBefore = platform::AudioChannelRecords();
    for (int round = 0; round < 70000; ++round) {  // past the wrap of the handles' generations
        // Odd rounds cue a new channel; even rounds make an empty one, which the next line cues.
        const Handle channel = round % 2 ? platform::AudioCue(sound) : platform::AudioNewChannel();
        ASSERT_GT(channel, 0) << round;
        platform::AudioCue(sound, channel);
        platform::AudioResume(channel);
        platform::AudioStop(channel);
        platform::AudioFreeChannel(channel);
    }
    // 70000 frees and makes may grow the record count by at most one, so freed records are reused.
    EXPECT_LE(platform::AudioChannelRecords(), recordsBefore + 1);

    const Handle old = platform::AudioNewChannel();
    platform::AudioFreeChannel(old);
    const Handle reused = Track(platform::AudioCue(sound));
    // The new channel likely takes the old record, yet its handle must differ.
    EXPECT_NE(reused, old);
    platform::AudioResume(reused);
    // Every call through the stale handle must miss the new voice: its volume stays 1 and it keeps
    // playing at 0.5.
    platform::AudioSetVolume(old, 0.5f);
    platform::AudioStop(old);
    platform::AudioFreeChannel(old);
    EXPECT_EQ(platform::AudioCue(sound, old), 0);
    EXPECT_FALSE(platform::AudioIsPlaying(old));
    EXPECT_EQ(platform::AudioGetChannelInfo(old).sound, 0);
    EXPECT_TRUE(platform::AudioIsPlaying(reused));
    EXPECT_FLOAT_EQ(Mix(1)[0].left, 0.5f) << "the old handle changed the new voice";
}

// A channel freed while playing and made again before the next mixed block is
// mixed once per block, not once for each time it was started.
TEST_F(Mixer, AChannelFreedWhilePlayingAndUsedAgainPlaysOnce) {
    const Handle sound = Load({16384, 8192, -16384, 4096});  // 0.5, 0.25, -0.5, 1/8
    // Not tracked: freed by hand below while it is still playing.
    const Handle first = platform::AudioCue(sound);
    platform::AudioResume(first);
    EXPECT_FLOAT_EQ(Mix(1)[0].left, 0.5f);
    platform::AudioFreeChannel(first);
    const Handle second = Track(platform::AudioCue(sound));
    platform::AudioResume(second);
    const std::vector<Frame> mixed = Mix(2);
    EXPECT_FLOAT_EQ(mixed[0].left, 0.5f);
    // The second voice starts at sample 0 and moves one sample per frame, 0.5 then 0.25.
    EXPECT_FLOAT_EQ(mixed[1].left, 0.25f);
}

TEST_F(Mixer, HandleZeroAndUnknownHandlesAreHarmless) {
    const Handle sound = Load({16384});
    for (Handle bad : {0, -4, 999999}) {
        EXPECT_EQ(platform::AudioCue(bad), 0);
        // Channel 0 asks for a new channel, so -1 stands in as a bad channel when bad is 0.
        EXPECT_EQ(platform::AudioCue(sound, bad == 0 ? -1 : bad), 0);
        platform::AudioSetVolume(bad, 0.5f);
        platform::AudioSetPan(bad, 0.5f);
        platform::AudioSetRate(bad, 2);
        platform::AudioResume(bad);
        platform::AudioStop(bad);
        EXPECT_FALSE(platform::AudioIsPlaying(bad));
        platform::AudioFreeChannel(bad);
        platform::AudioFreeSound(bad);
        const platform::ChannelInfo info = platform::AudioGetChannelInfo(bad);
        EXPECT_EQ(info.sound, 0);
        EXPECT_FALSE(info.cued);
    }
    const Handle freed = platform::AudioNewChannel();
    platform::AudioFreeChannel(freed);
    EXPECT_EQ(platform::AudioCue(sound, freed), 0);
    // A null buffer and a zero frame count must be accepted; with zero frames nothing is written,
    // so untouched stays 5.
    platform::harness::MixAudio(nullptr, 16);
    float untouched = 5;
    platform::harness::MixAudio(&untouched, 0);
    EXPECT_EQ(untouched, 5);
}

}  // namespace
