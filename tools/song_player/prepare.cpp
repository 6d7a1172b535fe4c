#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "audio/music.h"
#include "audio/song_file.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "player.h"
#include "shell/random.h"
#include "shell/settings.h"

namespace song_player {
namespace {

constexpr int kKits = 4;
constexpr int kSamples = 8;

std::set<int> DrumSamplesUsed() {
    std::set<int> used;
    for (const std::string& line : songLines.lines[song::Drums])
        for (char c : line)
            if (c >= '1' && c <= '8') used.insert(c - '0');
    return used;
}

bool PlaysNotes(int section) {
    for (const std::string& line : songLines.lines[section])
        for (char c : line)
            if (NoteFactor(c) != 0) return true;
    return false;
}

// The files the song can reach: every kit's samples its drum patterns strike
// (the kits are drawn at random), and for each tune track that plays notes
// its samples from 01 up to the highest number present.
std::vector<std::string> NeededInstruments() {
    std::vector<std::string> needed;
    for (int kit = 1; kit <= kKits; ++kit)
        for (int n : DrumSamplesUsed()) needed.push_back(KitSamplePath(kit, n));
    const int sections[] = {song::Bass, song::Melody, song::Accompany};
    for (int instrument = 1; instrument <= 3; ++instrument) {
        if (!PlaysNotes(sections[instrument - 1])) continue;
        int highest = 1;
        for (int n = 1; n <= kSamples; ++n)
            if (platform::FileExists(InstrumentPath(instrument, n))) highest = n;
        for (int n = 1; n <= highest; ++n) needed.push_back(InstrumentPath(instrument, n));
    }
    return needed;
}

// Why a song path cannot be read, or empty when it names a file. Paths that
// are too long, loop through links or cross a closed folder are answered
// here, never by an exception.
std::string SongPathFault(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) return error.message();
    if (std::filesystem::is_directory(status)) return "it is a folder";
    if (!std::filesystem::is_regular_file(status)) return "it is not a file";
    return {};
}

// A line as the terminal may show it: control characters as "?", and no
// more than a screen line of a long one.
std::string Shown(const std::string& line) {
    constexpr size_t kMostShown = 60;
    std::string shown;
    for (char c : line.substr(0, kMostShown)) {
        const auto byte = static_cast<unsigned char>(c);
        shown.push_back(byte < 32 || byte == 127 ? '?' : c);
    }
    if (line.size() > kMostShown) shown += "...";
    return shown;
}

void Warn(const std::string& song, const SongNotes::Ignored& kind, const char* what) {
    if (kind.count == 0) return;
    std::fprintf(stderr, "song_player: %s:%d: %s ignored: %s", song.c_str(), kind.firstLine, what,
                 Shown(kind.firstText).c_str());
    if (kind.count > 1) std::fprintf(stderr, " (and %d more)", kind.count - 1);
    std::fprintf(stderr, "\n");
}

// One line per kind of line the song reader passes over, so that a typing
// mistake does not silently cost a part of the song.
void WarnAboutIgnoredLines(const std::string& song, const SongNotes& notes) {
    Warn(song, notes.beforeHeader, "line before the first section header");
    Warn(song, notes.unknownHeader, "unknown section header");
    Warn(song, notes.pastCap, ("line past the " + std::to_string(kMaxSongLines) + " a section keeps").c_str());
    Warn(song, notes.unknownStretch, "stretch line with a word other than FALSE, RANDOM, RANDOM+ or DOUBLE");
    const bool tunes = songLines.lineCount[song::Bass] + songLines.lineCount[song::Melody] +
                           songLines.lineCount[song::Accompany] > 0;
    if (tunes && songLines.lineCount[song::Chords] == 0)
        std::fprintf(stderr, "song_player: %s: no [CHORDS] lines: bass, lead and accompaniment stay silent\n",
                     song.c_str());
}

}  // namespace

bool PrepareSong(const Options& options, std::string& error) {
    const std::string fault = SongPathFault(options.song);
    SongNotes notes;
    if (!fault.empty() || !ReadSongFile(options.song, &notes)) {
        error = "cannot read the song file " + options.song + (fault.empty() ? "" : ": " + fault);
        return false;
    }
    WarnAboutIgnoredLines(options.song, notes);
    const std::filesystem::path folder = std::filesystem::path(options.song).parent_path();
    musicFolder = folder.empty() ? std::string() : folder.string() + "/";
    for (const std::string& path : NeededInstruments()) {
        if (!platform::FileExists(path)) {
            error = "missing instrument " + path;
            return false;
        }
        const platform::Handle sound = platform::AudioLoadWav(path, 0);
        if (sound == 0) {
            error = "cannot read the instrument " + path + " (not a WAV file?)";
            return false;
        }
        platform::AudioFreeSound(sound);
    }
    return true;
}

void StartPreparedSong(const Options& options, int32_t seed) {
    SetDefaultSettings();  // the game's start volumes: the song sounds as loud as in the game
    LoadInstruments();
    SeedRandom(seed);
    StartSongFile(options.song, seed, options.beatMs);
}

std::string DescribeBar(int section) {
    const Sequencer& s = sequencer;
    const int bars = std::max(1, static_cast<int>(s.chordLine.size() / 4));
    static const char* const kTracks[kPlayedTracks] = {"drums A", "drums B", "bass", "lead", "accompany"};
    std::string line = "section " + std::to_string(section) + "  bar " + std::to_string(s.bar) + "/" +
                       std::to_string(bars) + "  chords \"" + s.chordLine + "\" ";
    for (int t = 0; t < kPlayedTracks; ++t) {
        // "in": silent now, but it comes in during the lead-in at the section's end.
        const char* state = s.trackMuted[t] == 0 ? "on" : s.nextMuted[t] == 0 && s.bar == bars ? "in" : "--";
        line += std::string(" ") + kTracks[t] + " " + state;
    }
    return line;
}

}  // namespace song_player
