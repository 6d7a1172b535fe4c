#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/effects.h"
#include "audio/music.h"
#include "audio/song_file.h"
#include "input/controls.h"
#include "platform/audio.h"
#include "platform/harness.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "song_fixture.h"
#include "support/temp_folder.h"

namespace {

using music_testing::SongText;
using music_testing::WriteTestWav;
using music_testing::WriteText;
using Lines = std::vector<std::string>;
using Heard = std::array<bool, kPlayedTracks>;

// Every instrument present, two samples each; nothing is ever mixed, so a
// started note keeps playing until the test stops it.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::harness::UseManualClock(1000);
        ResetSettings();
        ResetMusic();
        ResetEffects();
        std::filesystem::create_directories("music");
        for (int kit = 1; kit <= 4; ++kit)
            for (int n = 1; n <= 8; ++n) WriteTestWav(KitSamplePath(kit, n), 2000);
        for (int instrument = 1; instrument <= 3; ++instrument)
            for (int n = 1; n <= 2; ++n) WriteTestWav(InstrumentPath(instrument, n), 20000);
        LoadInstruments();
    }
    void TearDown() override {
        ResetMusic();
        ResetEffects();
        ResetSettings();
        platform::harness::Reset();
    }

    void Start(const Lines& song, int32_t seed = 7, int beatMs = 250) {
        WriteText("music/test.ini", SongText(song));
        StartSong("test", seed, beatMs);
    }

    // Moves the clock to just past the next step and runs one frame; returns
    // the tracks that started a note in it.
    Heard Step() {
        for (int t = 0; t < kPlayedTracks; ++t)
            if (ChannelTable[t] != 0) platform::AudioStop(ChannelTable[t]);
        const uint32_t due = static_cast<uint32_t>(sequencer.nextStepTime) + 1;
        platform::harness::AdvanceClock(due - platform::MilliSecs());
        MusicFrame();
        Heard heard{};
        for (int t = 0; t < kPlayedTracks; ++t)
            heard[t] = ChannelTable[t] != 0 && platform::AudioIsPlaying(ChannelTable[t]);
        return heard;
    }
    float Rate(int track) { return platform::AudioGetChannelInfo(ChannelTable[track]).rate; }

    testing_support::TempFolder folder;
};

// Only the tune tracks play "q" on every step; drums strike on every step.
const Lines kSteadySong = {"[DRUMS]", "Stretch = false", "\"1\"",  "[CHORDS]", "\"qqqqqqqq\"",
                           "[BASS]",  "Stretch = false", "\"q\"",  "[MELODY]", "Stretch = false",
                           "\"q\"",   "[ACCOMPANY]",     "Stretch = false", "\"q\""};

TEST_F(MusicTest, Beat250GivesStepsOf125MsAndBarsOf8Seconds) {
    Start(kSteadySong, 7, 250);
    EXPECT_EQ(sequencer.stepMs, 125);
    EXPECT_EQ(sequencer.musicPlaying, 1);
    // Frames every millisecond: the first step comes once 250 ms have passed.
    platform::harness::AdvanceClock(250);
    MusicFrame();
    EXPECT_EQ(sequencer.step, -1);
    int steps = 0;
    for (int ms = 0; ms < 8001; ++ms) {
        platform::harness::AdvanceClock(1);
        const int before = sequencer.step;
        MusicFrame();
        if (sequencer.step != before) ++steps;
    }
    EXPECT_EQ(steps, 65);  // the whole first bar, then the first step of the second
    EXPECT_EQ(sequencer.barsPlayed, 1);
    EXPECT_EQ(sequencer.step, 0);

    const struct {
        int beatMs, stepMs;
    } beats[] = {{251, 125}, {100, 50}, {3, 1}};
    for (const auto& b : beats) {
        Start(kSteadySong, 7, b.beatMs);
        EXPECT_EQ(sequencer.stepMs, b.stepMs) << b.beatMs;
    }
}

TEST_F(MusicTest, DrumPatternsRestartEveryBarWhileTuneLinesRunOn) {
    std::string bass;
    for (int i = 0; i < 96; ++i) bass.push_back("qwertyu"[i % 7]);
    bass[0] = 'i';   // character 1
    bass[64] = 'z';  // character 65: a rest
    Start({"[DRUMS]", "Stretch = false", "\"1234567812345670\"", "[CHORDS]", "\"qqqqqqqq\"", "[BASS]",
           "Stretch = false", "\"" + bass + "\""});
    auto bassAt = [&](size_t i) { return bass[i] == ' ' ? 0.0 : NoteFactor(bass[i]); };
    for (int s = 0; s < kBarSteps; ++s) {
        EXPECT_EQ(sequencer.stepGrid[0][s], "1234567812345670"[s % 16] - '0') << s;
        EXPECT_EQ(sequencer.stepGrid[1][s], sequencer.stepGrid[0][s]) << s;  // both kits read the drum lines
        EXPECT_EQ(sequencer.stepGrid[2][s], bassAt(s)) << s;
    }
    for (int i = 0; i < kBarSteps + 1; ++i) Step();
    ASSERT_EQ(sequencer.bar, 2);
    for (int s = 0; s < kBarSteps; ++s) {
        EXPECT_EQ(sequencer.stepGrid[0][s], "1234567812345670"[s % 16] - '0') << s;
        EXPECT_EQ(sequencer.stepGrid[2][s], bassAt((64 + s) % 96)) << s;  // 65 to 96, then 1 to 32
    }
    EXPECT_EQ(sequencer.stepGrid[2][0], 0.0);
    EXPECT_EQ(sequencer.stepGrid[2][32], NoteFactor('i'));
}

TEST_F(MusicTest, AMutedTrackComesInEarlyByItsLeadIn) {
    // An 8-character chord line: two-bar sections; phase 1 is steps 48-55 and
    // phase 2 steps 56-63 of the second bar.
    const struct {
        const char* name;
        int nextMuted, leadIn;
        int firstStep;  // of bar 2; -1 for never
    } cases[] = {
        {"lead-in 1: the last chord", 0, 1, 48},
        {"lead-in 2: the last eight steps", 0, 2, 56},
        {"muted in the next section too: silent throughout", 1, 1, -1},
        {"muted next, lead-in 2", 1, 2, -1},
    };
    for (const auto& c : cases) {
        Start(kSteadySong);
        sequencer.trackMuted[3] = 1;
        sequencer.nextMuted[3] = c.nextMuted;
        sequencer.leadIn[3] = c.leadIn;
        int first = -1;
        for (int i = 0; i < 2 * kBarSteps; ++i) {
            const Heard heard = Step();
            ASSERT_EQ(sequencer.bar, i / kBarSteps + 1) << c.name;
            if (heard[3] && first < 0) first = i;
            if (first >= 0) {
                EXPECT_TRUE(heard[3]) << c.name << " step " << i;  // from then on every step
            }
        }
        EXPECT_EQ(first, c.firstStep < 0 ? -1 : kBarSteps + c.firstStep) << c.name;
    }
}

TEST_F(MusicTest, AChordLineOfSevenCharactersGivesOneBarSections) {
    Start({"[DRUMS]", "\"1\"", "[CHORDS]", "\"qwertyu\"", "[BASS]", "Stretch = false", "\"q\"", "[MELODY]",
           "Stretch = false", "\"q\""});
    std::set<float> rates;
    for (int i = 0; i < 3 * kBarSteps; ++i) {
        const Heard heard = Step();
        EXPECT_EQ(sequencer.bar, 1);  // every bar starts a section
        for (int t : {2, 3})
            if (heard[t]) rates.insert(Rate(t));
    }
    EXPECT_EQ(sequencer.barsPlayed, 2);
    const std::set<float> firstFour = {1.0f, 1.122f, 1.26f, 1.335f};  // "t", "y" and "u" never come
    EXPECT_EQ(rates, firstFour);
}

TEST_F(MusicTest, AfterAStallTheMusicCatchesUpOneStepPerFrame) {
    const struct {
        const char* name;
        int32_t jumpMs;
        int catchUpLow, catchUpHigh;  // frames in a row that each take a step
    } cases[] = {
        // 2876 ms behind, gaining 125 - 16 ms a frame.
        {"frame loop stalled 3 s", 3000, 26, 28},
        // The due time far ahead: one step, then the beat counts from the clock again.
        {"clock moved 125 s back", -125000, 1, 1},
    };
    for (const auto& c : cases) {
        Start(kSteadySong);
        Step();
        platform::harness::AdvanceClock(static_cast<uint32_t>(c.jumpMs));
        int catchUp = 0, idle = 0;
        for (int frame = 0; frame < 200; ++frame) {
            const int before = sequencer.step + 64 * sequencer.barsPlayed;
            MusicFrame();
            platform::harness::AdvanceClock(16);
            const int moved = sequencer.step + 64 * sequencer.barsPlayed - before;
            ASSERT_LE(moved, 1) << c.name;
            if (moved == 1 && idle == 0) ++catchUp;
            if (moved == 0) ++idle;
        }
        EXPECT_GE(catchUp, c.catchUpLow) << c.name;
        EXPECT_LE(catchUp, c.catchUpHigh) << c.name;
        EXPECT_GT(idle, 140) << c.name;  // then at the pace of the beat again
    }
}

// A song with choices everywhere, for the seed tests.
const Lines kVariedSong = {
    "[DRUMS]",   "\"1030\"", "\"1300\"", "\"10302030\"", "\"1234\"", "\"5600\"", "\"7080\"",
    "[CHORDS]",  "\"qrtq\"", "\"qyrt\"", "\"trqy\"",     "\"qqrrttqq\"",
    "[BASS]",    "Stretch = random", "\"q t \"", "\"q  bq  t\"", "\"qqtt\"",
    "[MELODY]",  "Stretch = random+", "\"e t y t \"", "\"i y t e\"", "\"q e t i\"",
    "[ACCOMPANY]", "\"qet \"", "\"q t e t \"", "\"etiq\""};

struct Recording {
    std::vector<std::string> patterns;
    std::vector<int> mutes;
    std::vector<float> rates;  // every note of every track, 0 for silence
    bool operator==(const Recording&) const = default;
};

TEST_F(MusicTest, TheSameSeedGivesTheSameMusic) {
    auto record = [this](int32_t seed) {
        Start(kVariedSong, seed);
        Recording r;
        for (int i = 0; i < 8 * kBarSteps; ++i) {
            const Heard heard = Step();
            if (sequencer.step == 0) {
                r.patterns.push_back(sequencer.chordLine);
                for (int t = 0; t < kPlayedTracks; ++t) r.patterns.push_back(sequencer.trackPattern[t]);
                r.mutes.insert(r.mutes.end(), sequencer.trackMuted.begin(), sequencer.trackMuted.end());
            }
            for (int t = 0; t < kPlayedTracks; ++t) r.rates.push_back(heard[t] ? Rate(t) : 0.0f);
        }
        return r;
    };
    SeedRandom(1);  // the drum kits may differ; the rest must not
    const Recording first = record(4242);
    SeedRandom(99);
    const Recording again = record(4242);
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == record(4243));
    std::set<std::string> chords(first.patterns.begin(), first.patterns.end());
    EXPECT_GT(chords.size(), 6u);  // the picks do vary from section to section
}

TEST_F(MusicTest, DrawsFollowTheSongSeedInOrder) {
    Start(kVariedSong, 12);
    // Start: the generator seeded with seed * 1024, then twenty next-section mutes.
    SeedRandom(12 * 1024);
    std::array<int, kMusicTracks> mutes{};
    for (int& m : mutes) m = RandInt(0, 1);
    for (int t = 4; t < kMusicTracks; ++t) EXPECT_EQ(sequencer.trackMuted[t], mutes[t]) << t;  // 0-3 may be unmuted
    // The first chord pick: seed * 1024 + bar 1 + 0 bars played + salt 13, 13 draws thrown away.
    SeedRandom(12 * 1024 + 1 + 0 + 13);
    for (int i = 0; i < 13; ++i) RandInt(0, 1000);
    EXPECT_EQ(sequencer.chordLine, songLines.lines[song::Chords][RandInt(1, 4) - 1]);
    // Decays lie in their ranges, and the sample picks differ.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(sequencer.samplePick[i][0], sequencer.samplePick[i][1]) << i;
        const double low[] = {0, 0.09, 0.055, 0.08}, high[] = {0, 0.14, 0.08, 0.11};
        for (double rate : sequencer.decayRate[i]) {
            EXPECT_GE(rate, low[i]);
            EXPECT_LE(rate, high[i]);
        }
    }
}

TEST_F(MusicTest, SongsWithGapsPlayWhatTheyCan) {
    const struct {
        const char* name;
        Lines song;
        std::vector<std::string> removed;  // instrument files taken away before loading
        bool drums, tunes;
    } cases[] = {
        {"no sections at all", {"; nothing here"}, {}, false, false},
        {"no chord lines: the tunes have no pitch", {"[DRUMS]", "\"1\"", "[BASS]", "\"q\"", "[MELODY]", "\"q\""}, {}, true, false},
        {"chords outside the note table", {"[CHORDS]", "\"!!!!\"", "[BASS]", "\"q\"", "[MELODY]", "\"q\""}, {}, false, false},
        {"empty pattern lines", {"[DRUMS]", "\"\"", "[CHORDS]", "\"qqqq\"", "[BASS]", "\"\"", "[MELODY]", "\"\""}, {}, false, false},
        {"no bass or lead samples", {"[CHORDS]", "\"qqqq\"", "[BASS]", "\"q\"", "[MELODY]", "\"q\""},
         {"music/bass01.wav", "music/bass02.wav", "music/lead01.wav", "music/lead02.wav"}, false, false},
        {"a single bass sample and lead sample", {"[CHORDS]", "\"qqqq\"", "[BASS]", "\"q\"", "[MELODY]", "\"q\""},
         {"music/bass02.wav", "music/lead02.wav"}, false, true},
    };
    for (const auto& c : cases) {
        for (const std::string& path : c.removed) std::filesystem::remove(path);
        LoadInstruments();
        Start(c.song);
        ASSERT_EQ(sequencer.musicPlaying, 1) << c.name;
        bool drums = false, tunes = false;
        for (int i = 0; i < 4 * kBarSteps; ++i) {
            const Heard heard = Step();
            drums = drums || heard[0] || heard[1];
            tunes = tunes || heard[2] || heard[3] || heard[4];
        }
        EXPECT_EQ(drums, c.drums) << c.name;
        EXPECT_EQ(tunes, c.tunes) << c.name;
        for (const std::string& path : c.removed) WriteTestWav(path, 20000);
    }
    std::filesystem::remove("music/bass02.wav");
    LoadInstruments();
    Start(kSteadySong);
    EXPECT_EQ(sequencer.samplePick[1], (std::array<int, 2>{1, 1}));
}

TEST_F(MusicTest, InstrumentsCountUpToTheHighestSampleFound) {
    const struct {
        const char* name;
        std::vector<int> present;
        int count;
    } cases[] = {{"1 and 2", {1, 2}, 2}, {"1 and 3: 2 stays silent", {1, 3}, 3}, {"only 8", {8}, 8}, {"none", {}, 0}};
    for (const auto& c : cases) {
        for (int n = 1; n <= 8; ++n) std::filesystem::remove(InstrumentPath(2, n));
        for (int n : c.present) WriteTestWav(InstrumentPath(2, n), 100);
        LoadInstruments();
        EXPECT_EQ(sequencer.sampleCount[2], c.count) << c.name;
        for (int n = 1; n <= 8; ++n) {
            const bool present = std::find(c.present.begin(), c.present.end(), n) != c.present.end();
            EXPECT_EQ(InstrumentBank[30 + n] != 0, present) << c.name << " " << n;
        }
    }
    for (int n = 1; n <= 8; ++n) {
        EXPECT_NE(InstrumentBank[n], 0);       // kit 1 as kit A
        EXPECT_NE(InstrumentBank[10 + n], 0);  // kit 3 as kit B
    }
    EXPECT_EQ(sequencer.sampleCount[1], 2);
}

TEST_F(MusicTest, AtMusicVolume0NotesStartSilentlyAndTheMusicKeepsItsPlace) {
    Settings[setting::Music] = 0;
    Start(kSteadySong);
    for (int i = 0; i < 70; ++i) {
        const Heard heard = Step();
        for (int t = 0; t < kPlayedTracks; ++t)
            if (heard[t]) {
                EXPECT_EQ(platform::AudioGetChannelInfo(ChannelTable[t]).volume, 0.0f) << t;
            }
    }
    EXPECT_EQ(sequencer.barsPlayed, 1);
    EXPECT_EQ(sequencer.step, 5);
}

TEST_F(MusicTest, NotesFadeByTheirDecayAndTheAccompanimentPlaysAtHalf) {
    Settings[setting::Music] = 100;
    Settings[setting::Master] = 100;
    Start(kSteadySong);
    sequencer.trackMuted[2] = sequencer.trackMuted[4] = 0;
    Step();
    EXPECT_EQ(platform::AudioGetChannelInfo(ChannelTable[2]).volume, 1.0f);
    EXPECT_EQ(platform::AudioGetChannelInfo(ChannelTable[4]).volume, 0.5f);
    const double decay = sequencer.decayRate[1][sequencer.decayChoice[1]];
    MusicFrame();  // no step due: only the decay
    EXPECT_NEAR(platform::AudioGetChannelInfo(ChannelTable[2]).volume, 1 - decay, 1e-6);
    for (int frame = 0; frame < 12; ++frame) MusicFrame();
    EXPECT_EQ(sequencer.envelope[2], 0.0);  // silent within 8 to 12 frames, never below 0
    EXPECT_EQ(platform::AudioGetChannelInfo(ChannelTable[2]).volume, 0.0f);
}

TEST_F(MusicTest, StopMusicClearsTheMusicSlotsAndAMissingSongChangesNothing) {
    Start(kSteadySong);
    for (int i = 0; i < 3; ++i) Step();
    const std::string chords = sequencer.chordLine;
    const int step = sequencer.step;
    StartSong("absent", 7, 100);  // no such file: the playing song goes on
    EXPECT_EQ(sequencer.musicPlaying, 1);
    EXPECT_EQ(sequencer.chordLine, chords);
    EXPECT_EQ(sequencer.step, step);
    EXPECT_EQ(sequencer.stepMs, 125);

    StopMusic();
    EXPECT_EQ(sequencer.musicPlaying, 0);
    for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(ChannelTable[slot], 0) << slot;
    platform::harness::AdvanceClock(1000);
    MusicFrame();
    for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(ChannelTable[slot], 0) << slot;
}

}  // namespace
