/*
 * Tests the sound-effect player, which gives each effect the next channel slot after effectCursor:
 * slots 21 through 255, then 20, leaving 0-19 to music. Each test starts from reset settings and
 * effects, with a short generated WAV loaded as effect 98, and the fixture's Current reads back
 * the channel under the cursor. The tests check how rate, volume and pan are clamped, and that
 * channel volume is Sound times Master times the call's volume. They also check that refused calls
 * leave the cursor and ChannelTable alone, that jingles get their own channel scaled by Music, and
 * what LoadEffects logs and loads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "audio/effects.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "platform/testing/harness.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "support/temp_folder.h"

namespace {

// A mono 16-bit PCM WAV of the given number of samples.
void WriteWav(const std::string& path, int samples) {
    // Writes little-endian, lowest byte first, as the RIFF format requires.
    auto put32 = [](std::ofstream& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [](std::ofstream& out, uint16_t v) {
        out.put(static_cast<char>(v));
        out.put(static_cast<char>(v >> 8));
    };
    std::ofstream out(path, std::ios::binary);
    // Two bytes per 16-bit mono sample, so 64 samples give 128 data bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    out << "RIFF";
    // The RIFF size counts everything after its own 8-byte header: 36 header bytes plus the data,
    // 164 for 64 samples.
    put32(out, 36 + dataBytes);
    out << "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);      // PCM
    put16(out, 1);      // mono
    put32(out, 22050);  // rate
    // 22050 samples a second times the 2-byte block.
    put32(out, 44100);  // bytes per second
    put16(out, 2);      // block align
    put16(out, 16);     // bits
    out << "data";
    put32(out, dataBytes);
    // An alternating square wave; -8000 wraps in the uint16_t cast, and put16 writes its
    // two's-complement bytes.
    for (int i = 0; i < samples; ++i) put16(out, static_cast<uint16_t>(i % 2 ? 8000 : -8000));
}

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        ResetEffects();
        WriteWav("098.wav", 64);
        EffectTable[98] = platform::AudioLoadWav("098.wav", 0);
        // Every test relies on effect 98 existing, so a failed load stops the test here.
        ASSERT_NE(EffectTable[98], 0);
    }
    void TearDown() override {
        ResetEffects();
        ResetSettings();
    }
    platform::ChannelInfo Current() { return platform::AudioGetChannelInfo(ChannelTable[effectCursor]); }
    testing_support::TempFolder folder;
};

TEST_F(EffectsTest, CursorRunsThroughSlots21To255ThenWrapsTo20) {
    std::vector<int> slots;
    // The first call lands on 21, so the cursor advances before playing. Call 235 reaches 255,
    // call 236 wraps to 20, and call 237 is back on 21, which is 236 slots in rotation.
    for (int i = 0; i < 237; ++i) {
        PlayEffect(98, 1, 1, 0);
        slots.push_back(effectCursor);
    }
    EXPECT_EQ(slots[0], 21);
    EXPECT_EQ(slots[234], 255);
    EXPECT_EQ(slots[235], 20);
    EXPECT_EQ(slots[236], 21);
    for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(ChannelTable[slot], 0) << slot;  // music slots untouched
}

TEST_F(EffectsTest, ReusingASlotCutsOffAPlayingEffectButKeepsAFinishedChannel) {
    PlayEffect(98, 1, 1, 0);
    const platform::Handle first = ChannelTable[21];
    ASSERT_TRUE(platform::AudioIsPlaying(first));

    // The cursor moves before playing, so 20 sends the next effect to slot 21.
    effectCursor = 20;  // the 237th effect lands in the same slot
    PlayEffect(98, 1, 1, 0);
    EXPECT_NE(ChannelTable[21], first);
    EXPECT_FALSE(platform::AudioIsPlaying(first));
    EXPECT_TRUE(platform::AudioIsPlaying(ChannelTable[21]));

    const platform::Handle second = ChannelTable[21];
    std::vector<float> out(2 * 4096);
    // Two floats per frame; 4096 frames outlast the 64-sample sound.
    platform::harness::MixAudio(out.data(), 4096);  // plays the short sound to its end
    ASSERT_FALSE(platform::AudioIsPlaying(second));
    effectCursor = 20;
    PlayEffect(98, 1, 1, 0);
    // A finished channel is restarted rather than replaced, so its handle stays.
    EXPECT_EQ(ChannelTable[21], second);
    EXPECT_TRUE(platform::AudioIsPlaying(second));
}

struct ClampCase {
    float rate, volume, pan;
    float expectedRate, expectedVolume, expectedPan;
};

TEST_F(EffectsTest, RateVolumeAndPanAreClamped) {
    Settings[setting::Master] = 100;
    Settings[setting::Sound] = 100;
    // Expected limits: rate 0.25 to 4, volume 0 to 1 with NaN giving 0, pan -1 to 1.
    const ClampCase cases[] = {
        {1, 1, 0, 1, 1, 0},
        {10, 1, 0, 4, 1, 0},
        {0.1f, -3, 5, 0.25f, 0, 1},
        {2, 7, -9, 2, 1, -1},
        {1, NAN, 0.5f, 1, 0, 0.5f},
    };
    for (const ClampCase& c : cases) {
        PlayEffect(98, c.rate, c.volume, c.pan);
        const platform::ChannelInfo info = Current();
        EXPECT_FLOAT_EQ(info.rate, c.expectedRate);
        EXPECT_FLOAT_EQ(info.volume, c.expectedVolume);
        EXPECT_FLOAT_EQ(info.pan, c.expectedPan);
        EXPECT_TRUE(info.playing);
    }
}

TEST_F(EffectsTest, ChannelVolumeIsSoundTimesMasterTimesVolume) {
    struct Case {
        int master, sound;
        float volume, expected;
    };
    // For example, 50% master and 50% sound with volume 1 give 0.25.
    const Case cases[] = {{50, 50, 1, 0.25f}, {100, 20, 0.5f, 0.1f}, {0, 100, 1, 0}, {100, 100, 1, 1}};
    for (const Case& c : cases) {
        Settings[setting::Master] = c.master;
        Settings[setting::Sound] = c.sound;
        PlayEffect(98, 1, c.volume, 0);
        EXPECT_FLOAT_EQ(Current().volume, c.expected) << c.master << "/" << c.sound;
    }
}

TEST_F(EffectsTest, NothingPlaysAndTheCursorStaysWhenThereIsNothingToPlay) {
    Settings[setting::Sound] = 0;
    PlayEffect(98, 1, 1, 0);
    Settings[setting::Sound] = -5;
    PlayEffect(98, 1, 1, 0);
    Settings[setting::Sound] = 50;
    PlayEffect(2, 1, 1, 0);  // no sound loaded
    // Numbers outside 0 to 200 are ignored.
    for (int number : {-1, 201, 100000}) PlayEffect(number, 1, 1, 0);
    EXPECT_EQ(effectCursor, 20);
    for (platform::Handle channel : ChannelTable) EXPECT_EQ(channel, 0);
}

TEST_F(EffectsTest, JingleUsesMusicVolumeAndCutsOffTheLastOne) {
    Settings[setting::Music] = 0;
    PlayJingle(EffectTable[98]);
    // With music at 0, no jingle channel is created.
    EXPECT_EQ(jingleChannel, 0);

    Settings[setting::Music] = 40;
    Settings[setting::Master] = 50;
    PlayJingle(EffectTable[98]);
    const platform::Handle first = jingleChannel;
    // 40% music times 50% master gives 0.2.
    EXPECT_FLOAT_EQ(platform::AudioGetChannelInfo(first).volume, 0.2f);
    EXPECT_TRUE(platform::AudioIsPlaying(first));
    PlayJingle(EffectTable[98]);
    EXPECT_FALSE(platform::AudioIsPlaying(first));
    EXPECT_TRUE(platform::AudioIsPlaying(jingleChannel));
    // Jingles never move the effect cursor.
    EXPECT_EQ(effectCursor, 20);
}

// A long evening: thousands of effects, each cutting off the one still
// sounding in its slot, and a jingle each time cutting off the last. The
// mixer keeps one record per slot and one for the jingle, however long it goes.
TEST_F(EffectsTest, CutOffEffectsAndJinglesDoNotGrowTheChannelList) {
    const int recordsBefore = platform::AudioChannelRecords();
    for (int round = 0; round < 3000; ++round) {
        PlayEffect(98, 1, 1, 0);
        PlayJingle(EffectTable[98]);
    }
    // Nothing was mixed, so the latest effect must still be playing.
    ASSERT_TRUE(platform::AudioIsPlaying(ChannelTable[effectCursor])) << "nothing was mixed, so all are cut off";
    // At most one record for each of the 236 effect slots, plus one for the jingle.
    EXPECT_LE(platform::AudioChannelRecords(), recordsBefore + 236 + 1);
}

TEST_F(EffectsTest, LoadEffectsLogsOnlyTheFilesFound) {
    platform::DeleteFile("098.wav");
    WriteWav("002.wav", 16);
    WriteWav("098.wav", 16);
    std::ofstream("150.wav", std::ios::binary) << "not a wave at all";
    OpenLog();
    LoadEffects();
    CloseLog();

    std::vector<std::string> lines;
    platform::ReadTextLines("Debug.txt", lines);
    // Every file found is logged in ascending order, including the damaged 150.
    EXPECT_EQ(lines, (std::vector<std::string>{"\tSFX(2)", "\tSFX(98)", "\tSFX(150)"}));
    for (int n = 0; n <= 200; ++n) {
        EXPECT_EQ(EffectTable[n] != 0, n == 2 || n == 98) << n;  // the damaged file gives no sound
    }
}

}  // namespace
