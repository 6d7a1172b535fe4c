#pragma once
// The music sequencer: endless music assembled from a song file. Five tracks
// (two drum kits, bass, lead, accompaniment) play sampled instruments on
// music slots 0 to 4 of the channel table, transposed by their playback rate.
// Everything random comes from the song's seed, so a seed and a song file
// give the same music every time, apart from the drum kits.
#include <array>
#include <cstdint>
#include <string>

#include "platform/types.h"

inline constexpr int kMusicTracks = 20;  // five are played; the draws run over all twenty
inline constexpr int kPlayedTracks = 5;
inline constexpr int kBarSteps = 64;

// Bank slots: kit A 1-8, kit B 11-18, instrument i (1 bass, 2 lead,
// 3 accompaniment) 10 * i + 11 to 10 * i + 18.
extern std::array<platform::Handle, 50> InstrumentBank;

struct Sequencer {
    std::array<int, 4> sampleCount{};                    // [instrument 1-3]
    std::array<std::array<int, 2>, 4> samplePick{};
    std::array<int, 4> sampleChoice{};
    std::array<std::array<double, 2>, 4> decayRate{};
    std::array<int, 4> decayChoice{};
    std::array<int, kMusicTracks> trackMuted{};
    std::array<int, kMusicTracks> nextMuted{};
    std::array<int, kMusicTracks> leadIn{};
    std::array<double, kMusicTracks> envelope{};
    std::array<std::string, kMusicTracks> trackPattern;
    std::string chordLine;
    std::array<std::array<double, kBarSteps>, kPlayedTracks> stepGrid{};
    int kitA = 1, kitB = 3;
    int32_t songSeed = 0;
    double panWidth = 0.3;
    int stepMs = 125;
    int32_t nextStepTime = 0;
    int step = -1;
    int bar = -1;
    int barsPlayed = -1;
    int musicPlaying = 0;
};
extern Sequencer sequencer;

void LoadInstruments();  // drum kits 1 and 3 and every instrument sample, from the music folder
// Starts the song file musicFolder + name + ".ini"; seed -1 takes the clock.
// beatMs is two steps.
void StartSong(const std::string& name, int32_t seed, int beatMs);
void StartSongFile(const std::string& path, int32_t seed, int beatMs);  // any song file
void StopMusic();
void SetPanWidth(double width);
void MusicFrame();  // at most one step of the sequencer, once per frame

// Instrument file names in the music folder: drum kit 1-4 sample 1-8, and
// sample 1-8 of instrument 1 (bass), 2 (lead) or 3 (accompaniment).
std::string KitSamplePath(int kit, int n);
std::string InstrumentPath(int instrument, int n);

// Where the sequencer's random numbers come from: the program's shared
// generator, whose every reseeding also fixes what other code draws next.
// Tests put a generator of their own here to follow the draws one by one.
struct MusicDraws {
    void (*seed)(int32_t value);
    int (*integer)(int low, int high);        // low to high inclusive
    double (*real)(double low, double high);
};
void UseMusicDraws(const MusicDraws& draws);

// The sequencer's parts, for tests.
void NextBar();
std::string PickLine(int section, int salt);
std::string PickPattern(int section, int salt);
// Back to the start: no song, an empty bank, every slot cleared, the shared
// generator (tests).
void ResetMusic();
