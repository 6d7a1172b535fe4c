#include "audio/music.h"

#include <algorithm>

#include "audio/effects.h"
#include "audio/song_file.h"
#include "input/controls.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "shell/clock.h"
#include "shell/random.h"
#include "shell/settings.h"

std::array<platform::Handle, 50> InstrumentBank{};
Sequencer sequencer;

namespace {

constexpr int kKitSamples = 8;
constexpr int kKits = 4;
constexpr int kInstruments = 3;  // 1 bass, 2 lead, 3 accompaniment
constexpr int kKitBSlots = 10;
constexpr int kFirstStepDelayMs = 250;
// A due time this far ahead can only come from a clock that went back: the
// music steps at once and counts its beat from the clock again.
constexpr int32_t kDueTooFarMs = 123456;

constexpr const char* kInstrumentNames[kInstruments + 1] = {"", "bass", "lead", "accompany"};

constexpr MusicDraws kSharedDraws{SeedRandom, RandInt, RandReal};
MusicDraws draws = kSharedDraws;

int DrawInt(int low, int high) { return draws.integer(low, high); }
double DrawReal(double low, double high) { return draws.real(low, high); }

// The sequencer's seeds are 64-bit sums; the generator takes their low bits.
void SeedMusic(int64_t value) { draws.seed(static_cast<int32_t>(static_cast<uint32_t>(value))); }

int64_t BarSeed() { return int64_t{sequencer.songSeed} * 1024 + sequencer.bar + sequencer.barsPlayed; }

void LoadIntoBank(int slot, const std::string& path) {
    platform::AudioFreeSound(InstrumentBank[slot]);
    InstrumentBank[slot] = platform::AudioLoadWav(path, 0);
}

void LoadKits(int kitA, int kitB) {
    for (int n = 1; n <= kKitSamples; ++n) {
        LoadIntoBank(n, KitSamplePath(kitA, n));
        LoadIntoBank(n + kKitBSlots, KitSamplePath(kitB, n));
    }
}

int FirstSampleSlot(int instrument) { return 10 * instrument + 10; }  // + sample number 1-8

// Two different samples per instrument. With a single sample both picks are
// that sample (two different ones cannot be drawn), and with none the
// instrument stays silent.
void PickSamples(int instrument) {
    std::array<int, 2>& pick = sequencer.samplePick[instrument];
    const int count = sequencer.sampleCount[instrument];
    if (count < 2) {
        pick = {count, count};
        return;
    }
    do {
        pick[0] = DrawInt(1, count);
        pick[1] = DrawInt(1, count);
    } while (pick[0] == pick[1]);
}

struct DecayRange {
    double low, high;
};
constexpr DecayRange kDecay[kInstruments + 1] = {{0, 0}, {0.09, 0.14}, {0.055, 0.08}, {0.08, 0.11}};

// Drum tracks play at the music loudness; bass and lead follow their
// envelope, the accompaniment at half of that.
float TrackVolume(int track) {
    const float loudness = SettingsVolume(setting::Music, setting::Master);
    if (track < 2) return loudness;
    const float shaped = loudness * static_cast<float>(sequencer.envelope[track]);
    return track == 4 ? shaped / 2 : shaped;
}

float TrackPan(int track) {
    const double width = sequencer.panWidth;
    switch (track) {
        case 0: return static_cast<float>(width);
        case 1: return static_cast<float>(-width);
        case 2: return static_cast<float>(-width / 2);
        case 4: return static_cast<float>(width / 2);
        default: return 0.0f;
    }
}

// A new note on a track cuts off the one still sounding there. The slot's
// own channel, stopped and cued again, is as fresh as a new one, and endless
// music then never piles up channels. True when the sound is cued.
bool CueOnTrack(int track, platform::Handle sound) {
    platform::Handle& channel = ChannelTable[track];
    if (channel != 0 && platform::AudioIsPlaying(channel)) platform::AudioStop(channel);
    if (channel == 0) channel = platform::AudioNewChannel();
    if (channel == 0) return false;
    return platform::AudioCue(sound, channel) != 0;
}

int DrumValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// A section without lines, or an empty line, is silence.
void FillStepGrid() {
    Sequencer& s = sequencer;
    for (int t = 0; t < kPlayedTracks; ++t) {
        const std::string& pattern = s.trackPattern[t];
        const size_t length = pattern.size();
        for (int step = 0; step < kBarSteps; ++step) {
            double value = 0;
            if (length > 0 && t < 2) {
                // Drum patterns start again at every bar.
                value = DrumValue(pattern[static_cast<size_t>(step) % length]);
            } else if (length > 0) {
                // Long tune lines run on across the bars of the section.
                const size_t at = (static_cast<size_t>(step) + static_cast<size_t>(s.bar - 1) * kBarSteps) % length;
                value = pattern[at] == ' ' ? 0 : NoteFactor(pattern[at]);
            }
            s.stepGrid[t][step] = value;
        }
    }
}

void StartSection() {
    Sequencer& s = sequencer;
    for (int i = 1; i <= kInstruments; ++i) {
        s.sampleChoice[i] = s.samplePick[i][DrawInt(0, 1)];
        s.decayChoice[i] = DrawInt(0, 1);
    }
    s.bar = 1;
    s.chordLine = PickLine(song::Chords, 13);
    for (int t = 0; t < kMusicTracks; ++t) {
        s.trackMuted[t] = s.nextMuted[t];
        s.nextMuted[t] = DrawInt(0, 1);
        s.leadIn[t] = DrawInt(1, 2);
    }
    // Some drums and one of bass and lead always play.
    if (s.trackMuted[0] == 1 && s.trackMuted[1] == 1) s.trackMuted[DrawInt(0, 1)] = 0;
    if (s.trackMuted[2] == 1 && s.trackMuted[3] == 1) s.trackMuted[DrawInt(2, 3)] = 0;
    s.trackPattern[0] = PickPattern(song::Drums, 3);
    s.trackPattern[1] = PickPattern(song::Drums, 7);
    s.trackPattern[2] = PickPattern(song::Bass, 13);
    s.trackPattern[3] = PickPattern(song::Melody, 19);
    s.trackPattern[4] = PickPattern(song::Accompany, 29);
}

// Seeds the pick of one line: the same song, seed, bar and salt always pick
// the same. Null when the section has no lines (nothing more is drawn).
const std::string* PickSongLine(int section, int salt) {
    SeedMusic(BarSeed() + salt);
    const int64_t discards = int64_t{sequencer.barsPlayed} * 4 + salt;
    for (int64_t i = 0; i < discards; ++i) DrawInt(0, 1000);
    const std::vector<std::string>& lines = songLines.lines[section];
    const int count = std::min(songLines.lineCount[section], static_cast<int>(lines.size()));
    if (count <= 0) return nullptr;
    return &lines[static_cast<size_t>(DrawInt(1, count) - 1)];
}

// The sounds of one step, under the chord of its quarter bar.
void PlayStep() {
    Sequencer& s = sequencer;
    const int length = static_cast<int>(s.chordLine.size());
    const int eighth = s.step / 8 + (s.bar - 1) * 8;
    const int quarter = s.step / 16 + (s.bar - 1) * 4;
    // Phase 2 is the last eight steps of the section, phase 1 the rest of
    // its last chord: tracks that play in the next section come in early.
    int phase = eighth >= 2 * length - 1 ? 2 : 0;
    const double chordFactor = quarter >= 0 && quarter < length ? NoteFactor(s.chordLine[quarter]) : 0.0;
    if (quarter >= length - 1 && phase == 0) phase = 1;

    for (int t = 0; t < kPlayedTracks; ++t) {
        bool muted = s.trackMuted[t] == 1;
        if (muted && s.nextMuted[t] == 0 && ((phase == 1 && s.leadIn[t] == 1) || phase == 2)) muted = false;
        if (muted) continue;
        if (t < 2) {
            const int v = static_cast<int>(s.stepGrid[t][s.step]);
            if (v < 1 || v > kKitSamples) continue;
            if (!CueOnTrack(t, InstrumentBank[v + (t == 1 ? kKitBSlots : 0)])) continue;
            const platform::Handle channel = ChannelTable[t];
            platform::AudioSetPan(channel, TrackPan(t));
            platform::AudioSetRate(channel, 1.0f);  // the slot's channel may have played a note
            platform::AudioSetVolume(channel, TrackVolume(t));
            platform::AudioResume(channel);
        } else {
            // A note under a chord outside the note table has no pitch: it
            // is a rest, and the note before it rings on.
            const double rate = s.stepGrid[t][s.step] * chordFactor;
            if (rate == 0) continue;
            const int instrument = t - 1;
            if (!CueOnTrack(t, InstrumentBank[FirstSampleSlot(instrument) + s.sampleChoice[instrument]])) continue;
            const platform::Handle channel = ChannelTable[t];
            s.envelope[t] = 1;
            platform::AudioSetPan(channel, TrackPan(t));
            platform::AudioSetRate(channel, static_cast<float>(rate));
            platform::AudioSetVolume(channel, TrackVolume(t));
            platform::AudioResume(channel);
        }
    }
}

}  // namespace

std::string KitSamplePath(int kit, int n) {
    return musicFolder + "d" + std::to_string(kit) + "-" + std::to_string(n) + ".wav";
}

std::string InstrumentPath(int instrument, int n) {
    if (instrument < 1 || instrument > kInstruments) return {};
    return musicFolder + kInstrumentNames[instrument] + (n < 10 ? "0" : "") + std::to_string(n) + ".wav";
}

void LoadInstruments() {
    Sequencer& s = sequencer;
    for (int i = 1; i <= kInstruments; ++i) {
        s.sampleCount[i] = 0;
        for (int n = 1; n <= kKitSamples; ++n) {
            platform::AudioFreeSound(InstrumentBank[FirstSampleSlot(i) + n]);
            InstrumentBank[FirstSampleSlot(i) + n] = 0;
        }
    }
    s.kitA = 1;
    s.kitB = 3;
    for (int n = 1; n <= kKitSamples; ++n) {
        LoadIntoBank(n, KitSamplePath(s.kitA, n));
        LoadIntoBank(n + kKitBSlots, KitSamplePath(s.kitB, n));
        for (int i = 1; i <= kInstruments; ++i) {
            const std::string path = InstrumentPath(i, n);
            if (!platform::FileExists(path)) continue;
            s.sampleCount[i] = n;
            LoadIntoBank(FirstSampleSlot(i) + n, path);
        }
    }
}

void StartSong(const std::string& name, int32_t seed, int beatMs) {
    StartSongFile(musicFolder + name + ".ini", seed, beatMs);
}

void StartSongFile(const std::string& path, int32_t seed, int beatMs) {
    Sequencer& s = sequencer;
    // The kits come from whatever the generator holds now, before the song's seed.
    do {
        s.kitA = DrawInt(1, kKits);
        s.kitB = DrawInt(1, kKits);
    } while (s.kitA == s.kitB);
    LoadKits(s.kitA, s.kitB);
    if (!ReadSongFile(path)) return;  // the music that was playing goes on

    SeedMusic(int64_t{seed} * 1024);
    if (seed == -1) {
        seed = ClockMs();
        SeedMusic(int64_t{seed} * 1024);
    }
    s.songSeed = seed;
    s.panWidth = 0.3;
    s.chordLine.clear();
    s.barsPlayed = -1;
    s.bar = -1;
    s.step = -1;
    s.stepMs = beatMs / 2;
    for (int t = 0; t < kMusicTracks; ++t) s.nextMuted[t] = DrawInt(0, 1);
    for (int i = 1; i <= kInstruments; ++i) PickSamples(i);
    for (int which = 0; which < 2; ++which)
        for (int i = 1; i <= kInstruments; ++i) s.decayRate[i][which] = DrawReal(kDecay[i].low, kDecay[i].high);
    NextBar();
    s.nextStepTime = static_cast<int32_t>(static_cast<uint32_t>(ClockMs()) + kFirstStepDelayMs);
    s.musicPlaying = 1;
}

void StopMusic() {
    sequencer.musicPlaying = 0;
    for (int slot = 0; slot < kMusicTracks; ++slot) {
        platform::Handle& channel = ChannelTable[slot];
        if (channel != 0 && platform::AudioIsPlaying(channel)) platform::AudioStop(channel);
        platform::AudioFreeChannel(channel);
        channel = 0;
    }
}

void SetPanWidth(double width) { sequencer.panWidth = width; }

void UseMusicDraws(const MusicDraws& source) { draws = source; }

void NextBar() {
    Sequencer& s = sequencer;
    SeedMusic(BarSeed());
    ++s.barsPlayed;
    ++s.bar;
    const int sectionBars = static_cast<int>(s.chordLine.size() / 4);
    if (s.bar > sectionBars || s.chordLine.empty()) StartSection();
    FillStepGrid();
}

std::string PickLine(int section, int salt) {
    const std::string* line = PickSongLine(section, salt);
    return line ? *line : std::string();
}

std::string PickPattern(int section, int salt) {
    const std::string* line = PickSongLine(section, salt);
    if (!line) return {};
    const int r = DrawInt(0, 2);
    return StretchPattern(*line, songLines.stretch[section], r);
}

void MusicFrame() {
    Sequencer& s = sequencer;
    if (s.musicPlaying == 0) return;
    for (int t = 2; t <= 4; ++t) {
        const platform::Handle channel = ChannelTable[t];
        if (channel == 0 || !platform::AudioIsPlaying(channel)) continue;
        double& envelope = s.envelope[t];
        envelope -= s.decayRate[t - 1][s.decayChoice[t - 1]];
        if (!(envelope >= 0)) envelope = 0;
        platform::AudioSetVolume(channel, TrackVolume(t));
    }
    // How far the next step lies ahead of now; negative once it is due.
    const int32_t now = ClockMs();
    const int32_t ahead = static_cast<int32_t>(platform::ElapsedMs(now, s.nextStepTime));
    if (ahead >= 0 && ahead <= kDueTooFarMs) return;
    // One step per frame at most: after a stall the music catches up step by
    // step. A due time far ahead means the clock went back; stepping from it
    // would only run further ahead, so the beat counts from the clock again.
    if (ahead > kDueTooFarMs) s.nextStepTime = now;
    s.nextStepTime = static_cast<int32_t>(static_cast<uint32_t>(s.nextStepTime) + static_cast<uint32_t>(s.stepMs));
    if (++s.step >= kBarSteps) {
        s.step = 0;
        NextBar();
    }
    PlayStep();
}

void ResetMusic() {
    StopMusic();
    for (platform::Handle& sound : InstrumentBank) {
        platform::AudioFreeSound(sound);
        sound = 0;
    }
    sequencer = Sequencer{};
    songLines = SongLines{};
    musicFolder = "music/";
    draws = kSharedDraws;
}
