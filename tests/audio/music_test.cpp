#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/effects.h"
#include "audio/music.h"
#include "audio/song_file.h"
#include "input/controls.h"
#include "platform/audio.h"
#include "platform/testing/harness.h"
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

// A generator simple enough to follow with pencil and paper, so that the
// expected picks below are worked out from the sequencer's rules alone. After
// seed s, draw k (0, 1, 2, ..., counting every draw since the seed) gives
// low + (s + k) mod (high - low + 1) as an integer, and as a real low when
// s + k is even, high when it is odd. Every call is logged: "s1024" a seed,
// "i0-1000" an integer draw, "r0.09-0.14" a real one; a run of one call is
// written once with its count ("i0-1000*13"), a run of one pair of calls as
// "(i0-1 i1-2)*20".
namespace pencil {

int64_t seeded = 0;
int64_t drawn = 0;
std::vector<std::string> calls;

void Seed(int32_t value) {
    seeded = value;
    drawn = 0;
    calls.push_back("s" + std::to_string(value));
}

int64_t Next() { return seeded + drawn++; }

int Integer(int low, int high) {
    calls.push_back("i" + std::to_string(low) + "-" + std::to_string(high));
    const int64_t span = int64_t{high} - low + 1;
    return low + static_cast<int>((Next() % span + span) % span);
}

double Real(double low, double high) {
    std::ostringstream call;
    call << "r" << low << "-" << high;
    calls.push_back(call.str());
    return Next() % 2 == 0 ? low : high;
}

// The calls since the last look, runs folded; the log starts again.
std::string Log() {
    std::string log;
    size_t i = 0;
    while (i < calls.size()) {
        size_t run = 1;
        while (i + run < calls.size() && calls[i + run] == calls[i]) ++run;
        std::string item = calls[i];
        size_t width = 1;
        if (run == 1 && i + 3 < calls.size() && calls[i + 2] == calls[i] && calls[i + 3] == calls[i + 1]) {
            width = 2;
            while (i + 2 * run + 1 < calls.size() && calls[i + 2 * run] == calls[i] &&
                   calls[i + 2 * run + 1] == calls[i + 1])
                ++run;
            item = "(" + calls[i] + " " + calls[i + 1] + ")";
        }
        log += (log.empty() ? "" : " ") + item + (run > 1 ? "*" + std::to_string(run) : "");
        i += width * run;
    }
    calls.clear();
    return log;
}

}  // namespace pencil

// Every section and stretch mode with a few single-step lines, so that a pick
// shows which line it took and how often it was stretched. Chord lines of one
// and two bars; lead has three samples, bass and accompaniment two.
const Lines kPencilSong = {
    "[DRUMS]",  "Stretch = Random+", "\"1\"",     "\"2\"",        "\"3\"",
    "[CHORDS]", "\"qqqq\"",          "\"rrrrtttt\"", "\"yy\"",
    "[BASS]",   "Stretch = Random",  "\"q\"",     "\"w\"",        "\"e\"",
    "[MELODY]", "\"i\"",             "\"o\"",     "\"p\"",  // no stretch line: stretched once
    "[ACCOMPANY]", "Stretch = Double", "\"x\"", "\"c\"", "\"v\"", "\"b\""};

class PencilDrawsTest : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        WriteTestWav(InstrumentPath(2, 3), 20000);
        LoadInstruments();
        UseMusicDraws({pencil::Seed, pencil::Integer, pencil::Real});
        pencil::Seed(0);  // what the generator holds before the song: the kits come from it
        pencil::calls.clear();
    }
};

// Song seed 1. The sums every pick below comes from, with B the bars played
// (0 in the first bar) and the bar always 1 when a section picks:
// - a pick with salt σ is seeded with 1024 + 1 + B + σ and throws away 4B + σ
//   draws, so its line is 1 + (1025 + 5B + 2σ) mod (lines) and its stretch
//   draw r = (1026 + 5B + 2σ) mod 3;
// - the chord pick (σ 13) is seeded with 1038 + B and uses draws up to
//   4B + 13; track t's next mute is then draw 4B + 14 + 2t, giving
//   (1052 + 5B) mod 2 = B mod 2 for every track, and its lead-in draw
//   4B + 15 + 2t gives 1 + (B + 1) mod 2; the unmute draws are 4B + 54 and on;
// - a new section's bar seed is 1024 + bar + bars played before the bar
//   starts; its draws 0, 2, 4 choose the sample (side (seed) mod 2 of the two
//   picks) and 1, 3, 5 the decay ((seed + 1) mod 2).
// Salts: drums A 3, drums B 7, bass 13, lead 19, accompaniment 29.
TEST_F(PencilDrawsTest, PicksFollowTheRulesBarByBar) {
    Start(kPencilSong, 1);
    // Before the seed: kits 1 + 0 mod 4 and 1 + 1 mod 4.
    EXPECT_EQ(sequencer.kitA, 1);
    EXPECT_EQ(sequencer.kitB, 2);
    // Seed 1024: draws 0-19 the first mutes, 20-25 the sample picks, 26-31 the decays.
    // Bass 1 + 1044 % 2, 1 + 1045 % 2; lead 1 + 1046 % 3, 1 + 1047 % 3; accompaniment 1 + 1048 % 2, 1 + 1049 % 2.
    EXPECT_EQ(sequencer.samplePick[1], (std::array<int, 2>{1, 2}));
    EXPECT_EQ(sequencer.samplePick[2], (std::array<int, 2>{3, 1}));
    EXPECT_EQ(sequencer.samplePick[3], (std::array<int, 2>{1, 2}));
    // 1050 even: bass low; 1051 odd: lead high; 1052: accompaniment low; then 1053 high, 1054 low, 1055 high.
    EXPECT_EQ(sequencer.decayRate[1], (std::array<double, 2>{0.09, 0.14}));
    EXPECT_EQ(sequencer.decayRate[2], (std::array<double, 2>{0.08, 0.055}));
    EXPECT_EQ(sequencer.decayRate[3], (std::array<double, 2>{0.08, 0.11}));
    // The first section plays the song start's mutes, (1024 + t) mod 2, on all twenty tracks.
    for (int t = 0; t < kMusicTracks; ++t) EXPECT_EQ(sequencer.trackMuted[t], t % 2) << t;

    const struct {
        int barsPlayed, bar;
        const char* chords;
        std::array<const char*, kPlayedTracks> patterns;  // drums A, drums B, bass, lead, accompaniment
        const char* muted;                                // tracks 0-4 in this section
        int nextMuted, leadIn;                            // the same for all twenty tracks
        std::array<int, 3> samples;                       // bass, lead, accompaniment
        int decay;
    } rows[] = {
        // Bar seed 1024 - 1 - 1 = 1022: samples side 0, decay 1023 % 2 = 1.
        // Chords 1 + 1051 % 3 = 2. Mutes from the song start; next 0 % 2, lead-in 1 + 1 % 2.
        // A: 1031 % 3 = 2, r 1032 % 3 = 0 as written. B: 1039 % 3 = 1, r 1040 % 3 = 2 twice.
        // Bass: 1051 % 3 = 1, r 1052 % 3 = 2 once. Lead: 1063 % 3 = 1. Accompaniment: 1083 % 4 = 3.
        {0, 1, "rrrrtttt", {"3", "2   ", "w ", "o ", "b   "}, "01010", 0, 2, {1, 3, 1}, 1},
        // Bar seed 1025; bar 2 of 2: nothing is drawn, nothing changes.
        {1, 2, "rrrrtttt", {"3", "2   ", "w ", "o ", "b   "}, "01010", 0, 2, {1, 3, 1}, 1},
        // Bar seed 1024 + 2 + 1 = 1027: side 1, decay 0. Chords 1 + 1061 % 3 = 3.
        // Next 2 % 2 = 0, lead-in 1 + 3 % 2 = 2.
        // A: 1041 % 3 = 0, r 1042 % 3 = 1 once. B: 1049 % 3 = 2, r 1050 % 3 = 0 as written.
        // Bass: 1061 % 3 = 2, r 1062 % 3 = 0 as written. Lead: 1073 % 3 = 2. Accompaniment: 1093 % 4 = 1.
        {2, 1, "yy", {"1 ", "3", "e", "p ", "c   "}, "00000", 0, 2, {2, 1, 2}, 0},
        // Bar seed 1024 + 1 + 2 = 1027: "yy" lasts one bar. Chords 1 + 1066 % 3 = 2.
        // Next 3 % 2 = 1, lead-in 1 + 4 % 2 = 1.
        // A: 1046 % 3 = 2, r 1047 % 3 = 0. B: 1054 % 3 = 1, r 1055 % 3 = 2.
        // Bass: 1066 % 3 = 1, r 1067 % 3 = 2. Lead: 1078 % 3 = 1. Accompaniment: 1098 % 4 = 2.
        {3, 1, "rrrrtttt", {"3", "2   ", "w ", "o ", "v   "}, "00000", 1, 1, {2, 1, 2}, 0},
        // Bar seed 1028; bar 2 of 2.
        {4, 2, "rrrrtttt", {"3", "2   ", "w ", "o ", "v   "}, "00000", 1, 1, {2, 1, 2}, 0},
        // Bar seed 1024 + 2 + 4 = 1030: side 0, decay 1. Chords 1 + 1076 % 3 = 3.
        // All five muted, so both unmute draws come, after chord seed 1043: draw 74,
        // 1117 % 2 = 1, brings in drums B; draw 75, 2 + 1118 % 2 = 2, the bass.
        // Next 5 % 2 = 1, lead-in 1 + 6 % 2 = 1.
        // A: 1056 % 3 = 0, r 1057 % 3 = 1. B: 1064 % 3 = 2, r 1065 % 3 = 0.
        // Bass: 1076 % 3 = 2, r 1077 % 3 = 0. Lead: 1088 % 3 = 2. Accompaniment: 1108 % 4 = 0.
        {5, 1, "yy", {"1 ", "3", "e", "p ", "x   "}, "10011", 1, 1, {1, 3, 1}, 1},
        // Bar seed 1024 + 1 + 5 = 1030. Chords 1 + 1081 % 3 = 2.
        // All muted again; after chord seed 1044, draw 78: 1122 % 2 = 0 brings in drums A,
        // draw 79: 2 + 1123 % 2 = 3 the lead. Next 6 % 2 = 0, lead-in 1 + 7 % 2 = 2.
        // A: 1061 % 3 = 2, r 1062 % 3 = 0. B: 1069 % 3 = 1, r 1070 % 3 = 2.
        // Bass: 1081 % 3 = 1, r 1082 % 3 = 2. Lead: 1093 % 3 = 1. Accompaniment: 1113 % 4 = 1.
        {6, 1, "rrrrtttt", {"3", "2   ", "w ", "o ", "c   "}, "01101", 0, 2, {1, 3, 1}, 1},
    };
    for (const auto& row : rows) {
        if (row.barsPlayed > 0) NextBar();
        ASSERT_EQ(sequencer.barsPlayed, row.barsPlayed);
        const std::string at = "after " + std::to_string(row.barsPlayed) + " bars";
        EXPECT_EQ(sequencer.bar, row.bar) << at;
        EXPECT_EQ(sequencer.chordLine, row.chords) << at;
        for (int t = 0; t < kPlayedTracks; ++t) {
            EXPECT_EQ(sequencer.trackPattern[t], row.patterns[t]) << at << ", track " << t;
            EXPECT_EQ(sequencer.trackMuted[t], row.muted[t] - '0') << at << ", track " << t;
        }
        for (int t = 0; t < kMusicTracks; ++t) {
            EXPECT_EQ(sequencer.nextMuted[t], row.nextMuted) << at << ", track " << t;
            EXPECT_EQ(sequencer.leadIn[t], row.leadIn) << at << ", track " << t;
        }
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(sequencer.sampleChoice[i], row.samples[i - 1]) << at << ", instrument " << i;
            EXPECT_EQ(sequencer.decayChoice[i], row.decay) << at << ", instrument " << i;
        }
    }
}

// The same song and seed, call by call: which seeds, how many draws and over
// which ranges, in which order.
TEST_F(PencilDrawsTest, DrawsComeInTheOrderOfTheRules) {
    std::map<int, std::string> logs;  // by bars played
    Start(kPencilSong, 1);
    logs[0] = pencil::Log();
    while (sequencer.barsPlayed < 5) {
        NextBar();
        logs[sequencer.barsPlayed] = pencil::Log();
    }
    const struct {
        int barsPlayed;
        const char* calls;
    } cases[] = {
        // Kits before the seed; seed 1 * 1024; twenty next mutes; two picks each of 2, 3
        // and 2 samples; the decays, bass, lead, accompaniment twice. Then the first bar:
        // bar seed 1024 - 1 - 1; sample and decay choices; the chord pick, seeded
        // 1024 + 1 + 0 + 13, 13 thrown away, a line of 3; mute and lead-in of twenty
        // tracks (none unmuted: drums A and the bass play); five picks with salts 3, 7,
        // 13, 19, 29, each seeded 1025 + salt with salt draws thrown away, a line, a stretch.
        {0, "i1-4*2 s1024 i0-1*20 i1-2*2 i1-3*2 i1-2*2 "
            "r0.09-0.14 r0.055-0.08 r0.08-0.11 r0.09-0.14 r0.055-0.08 r0.08-0.11 "
            "s1022 i0-1*6 s1038 i0-1000*13 i1-3 (i0-1 i1-2)*20 "
            "s1028 i0-1000*3 i1-3 i0-2 s1032 i0-1000*7 i1-3 i0-2 s1038 i0-1000*13 i1-3 i0-2 "
            "s1044 i0-1000*19 i1-3 i0-2 s1054 i0-1000*29 i1-4 i0-2"},
        // Inside a section only the bar's seed, 1024 + bar 1 + 0 played.
        {1, "s1025"},
        // A section whose tracks all start muted: seeds 1024 + 2 + 4, then 1024 + 1 + 5
        // + salt with 5 * 4 + salt thrown away; both unmute draws after the mutes.
        {5, "s1030 i0-1*6 s1043 i0-1000*33 i1-3 (i0-1 i1-2)*20 i0-1 i2-3 "
            "s1033 i0-1000*23 i1-3 i0-2 s1037 i0-1000*27 i1-3 i0-2 s1043 i0-1000*33 i1-3 i0-2 "
            "s1049 i0-1000*39 i1-3 i0-2 s1059 i0-1000*49 i1-4 i0-2"},
    };
    for (const auto& c : cases) EXPECT_EQ(logs[c.barsPlayed], c.calls) << "after " << c.barsPlayed << " bars";

    // Seed -1: the generator is seeded with -1024 first, then with the clock's 1000 ms * 1024.
    pencil::Seed(0);
    pencil::calls.clear();
    Start(kPencilSong, -1);
    EXPECT_EQ(pencil::Log().substr(0, 35), "i1-4*2 s-1024 s1024000 i0-1*20 i1-2");
    EXPECT_EQ(sequencer.songSeed, 1000);
}

}  // namespace
