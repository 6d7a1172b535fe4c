#pragma once
// Song files: the building blocks the music sequencer recombines without end.
// Each section holds pattern lines in which every character is one step of a
// 64-step bar; the sequencer picks one line per track and section at random.
#include <array>
#include <string>
#include <vector>

inline constexpr int kSongSections = 5;  // drums, chords, bass, melody, accompaniment
inline constexpr int kMaxSongLines = 998;
// A pattern never needs more steps than a long section holds (64 bars); the
// rest of a longer text line is not kept, so a damaged file costs little memory.
inline constexpr size_t kMaxSongLineChars = 4096;

namespace song {
enum Section : int { Drums = 0, Chords = 1, Bass = 2, Melody = 3, Accompany = 4 };
enum Stretch : int { NotGiven = -1, AsWritten = 0, Random = 1, RandomPlus = 2, Double = -2 };
}  // namespace song

struct SongLines {
    // lines[section][n - 1] is pattern line n; lineCount mirrors its size.
    std::array<std::vector<std::string>, kSongSections> lines;
    std::array<int, kSongSections> lineCount{};
    std::array<int, kSongSections> stretch{-1, -1, -1, -1, -1};
};
extern SongLines songLines;
// The folder song files and instruments are read from, ending in "/":
// "music/" inside the game's folder.
extern std::string musicFolder;

// The lines a reader passed over that a composer most likely meant to count:
// per kind, how many there were and the first of them (1-based line number
// and its trimmed text). The game plays on without them; the song player
// warns about them.
struct SongNotes {
    struct Ignored {
        int count = 0;
        int firstLine = 0;
        std::string firstText;
    };
    Ignored beforeHeader;    // pattern and stretch lines before any section header
    Ignored unknownHeader;   // bracket lines that are none of the five headers
    Ignored pastCap;         // pattern lines past a section's kMaxSongLines
    Ignored unknownStretch;  // stretch lines whose word is none of the four modes
};

// Reads a song file into songLines. A file that cannot be read returns false
// and leaves songLines as it was. With notes, also fills them in.
bool ReadSongFile(const std::string& path, SongNotes* notes = nullptr);
// The song of that name in the music folder of the sequencer.
bool ReadSong(const std::string& name);

// The pitch factor of a note character, any case; 0 for a rest or an unknown character.
double NoteFactor(char c);
// Slows a pattern by putting a rest after every step: once, twice or not at
// all, by the section's mode and the draw r (0 to 2).
std::string StretchPattern(const std::string& text, int mode, int r);
