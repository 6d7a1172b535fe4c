/*
 * Parses a song file into SongLines. Bracket headers choose the current section, quoted lines
 * become that section's patterns, and STRETCH lines set how its patterns are slowed down.
 * SongReader handles one trimmed line at a time and records ignored lines in SongNotes.
 * ReadSongFile replaces the global songLines only when the whole file reads. NoteFactor and
 * StretchPattern turn pattern characters into playback rates and spread patterns out with spaces.
 */
#include "audio/song_file.h"

#include <utility>

#include "platform/system.h"

SongLines songLines;
std::string musicFolder = "music/";

namespace {

// A line is compared against these after it is upper-cased and every ']' is removed, so "[drums]"
// and "[Drums]]" both select section 0.
constexpr const char* kHeaders[kSongSections] = {"[DRUMS", "[CHORDS", "[BASS", "[MELODY", "[ACCOMPANY"};

// Spaces, tabs and every other control character count as blank.
bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

// An all-blank line trims to empty, and Line then skips it.
std::string Trimmed(const std::string& line) {
    size_t first = 0, end = line.size();
    while (first < end && Blank(line[first])) ++first;
    while (end > first && Blank(line[end - 1])) --end;
    return line.substr(first, end - first);
}

// Only ASCII letters change; other bytes stay as they are.
std::string UpperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A bracket line selects a section only when it is exactly one of the
// headers once its closing brackets are gone; -1 leaves the section as it was.
int HeaderSection(const std::string& trimmed) {
    std::string header;
    // The ']' is dropped anywhere, not only at the end, so "[DR]UMS" also matches the drums
    // header.
    for (char c : UpperCased(trimmed))
        if (c != ']') header.push_back(c);
    for (int section = 0; section < kSongSections; ++section)
        if (header == kHeaders[section]) return section;
    return -1;
}

// The mode a stretch line sets, or nothing for an ending it does not know.
bool StretchMode(const std::string& upper, int& mode) {
    // Only the ending of the line counts, whatever sits between: "stretch = double" upper-cases to
    // "STRETCH = DOUBLE" and sets Double.
    if (EndsWith(upper, "FALSE")) mode = song::AsWritten;
    else if (EndsWith(upper, "RANDOM+")) mode = song::RandomPlus;
    else if (EndsWith(upper, "RANDOM")) mode = song::Random;
    else if (EndsWith(upper, "DOUBLE")) mode = song::Double;
    else return false;
    return true;
}

// current_ stays -1 until the first known header, and lineNumber_ counts every line read, blank
// ones included, starting from 1.
class SongReader {
public:
    SongReader(SongLines& into, SongNotes& notes) : song_(into), notes_(notes) {}

    void Line(const std::string& raw) {
        ++lineNumber_;
        const std::string line = Trimmed(raw);
        if (line.empty()) return;
        if (line[0] == '[') {
            const int section = HeaderSection(line);
            if (section >= 0) current_ = section;
            else Note(notes_.unknownHeader, line);
            return;
        }
        const std::string upper = UpperCased(line);
        // This is a starts-with test on the upper-cased text, so "Stretch" and "STRETCHED" both
        // count.
        const bool stretch = upper.rfind("STRETCH", 0) == 0;
        // These lines are skipped before the section check, so they are never recorded as coming
        // before a header.
        if (!stretch && line[0] != '"') return;  // comments, blank lines, other keys
        if (current_ < 0) {
            Note(notes_.beforeHeader, line);  // nothing counts before the first header
        } else if (stretch) {
            int mode = 0;
            if (StretchMode(upper, mode)) song_.stretch[current_] = mode;
            else Note(notes_.unknownStretch, line);
        } else {
            AddPattern(line);
        }
    }

private:
    void Note(SongNotes::Ignored& kind, const std::string& line) {
        // count tallies every ignored line of this kind, but only the first one keeps its number
        // and text: three unknown headers give count 3 and the first header's text.
        if (kind.count++ > 0) return;
        kind.firstLine = lineNumber_;
        kind.firstText = line;
    }

    void AddPattern(const std::string& line) {
        std::vector<std::string>& lines = song_.lines[current_];
        if (static_cast<int>(lines.size()) >= kMaxSongLines) {
            Note(notes_.pastCap, line);
            return;
        }
        std::string pattern;
        // Every quote is removed, inner ones too, while the spaces between them stay because
        // trimming only touched the ends.
        for (char c : line)
            if (c != '"') pattern.push_back(c);
        lines.push_back(std::move(pattern));
        song_.lineCount[current_] = static_cast<int>(lines.size());
    }

    SongLines& song_;
    SongNotes& notes_;
    int current_ = -1;
    int lineNumber_ = 0;
};

}  // namespace

bool ReadSongFile(const std::string& path, SongNotes* notes) {
    // Read into a fresh store first: a file that fails half-way leaves the
    // song that was playing untouched.
    SongLines fresh;
    SongNotes freshNotes;
    SongReader reader(fresh, freshNotes);
    // If the line reader returns false, everything parsed so far is discarded and songLines and
    // the caller's notes stay as they were.
    if (!platform::ForEachTextLine(path, kMaxSongLineChars, [&reader](const std::string& line) { reader.Line(line); }))
        return false;
    songLines = std::move(fresh);
    // notes is written only on success, and only when a pointer is given.
    if (notes) *notes = std::move(freshNotes);
    return true;
}

bool ReadSong(const std::string& name) { return ReadSongFile(musicFolder + name + ".ini"); }

// Upper-case letters fold to lower case first, so "Q" gives 1.0. Neighbouring entries differ by a
// ratio of about 1.059, one equal-tempered semitone, so "i" at 2.0 is an octave above "q". Any
// character not listed gives 0.
double NoteFactor(char c) {
    // Two keyboard rows, three octaves; "z" is a rest, not half of "q".
    switch (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) {
        case 's': return 0.5295;
        case 'x': return 0.561;
        case 'd': return 0.5945;
        case 'c': return 0.63;
        case 'v': return 0.6675;
        case 'g': return 0.707;
        case 'b': return 0.749;
        case 'h': return 0.7935;
        case 'n': return 0.841;
        case 'j': return 0.891;
        case 'm': return 0.944;
        case 'q': return 1.0;
        case '2': return 1.059;
        case 'w': return 1.122;
        case '3': return 1.189;
        case 'e': return 1.26;
        case 'r': return 1.335;
        case '5': return 1.414;
        case 't': return 1.498;
        case '6': return 1.587;
        case 'y': return 1.682;
        case '7': return 1.782;
        case 'u': return 1.888;
        case 'i': return 2.0;
        case '9': return 2.118;
        case 'o': return 2.244;
        case '0': return 2.378;
        case 'p': return 2.52;
        case '[': return 2.67;
        case '=': return 2.828;
        case ']': return 2.996;
        default: return 0.0;
    }
}

// Each pass puts a space after every character, doubling the length: "ab" stretched once is "a b
// ", and twice is "a   b   ".
std::string StretchPattern(const std::string& text, int mode, int r) {
    int times = 0;
    switch (mode) {
        // With no STRETCH line the pattern is stretched once, while FALSE leaves it as written.
        case song::NotGiven: times = 1; break;
        case song::AsWritten: times = 0; break;
        // For Random, r 0 keeps the pattern and 1 or 2 stretch it once. For RandomPlus, r 2 or
        // more gives two passes.
        case song::Random: times = r >= 1 ? 1 : 0; break;
        case song::RandomPlus: times = r == 0 ? 0 : r == 1 ? 1 : 2; break;
        case song::Double: times = 2; break;
        default: times = 0; break;
    }
    std::string stretched = text;
    for (int i = 0; i < times; ++i) {
        std::string slower;
        slower.reserve(stretched.size() * 2);
        for (char c : stretched) {
            slower.push_back(c);
            slower.push_back(' ');
        }
        stretched = std::move(slower);
    }
    return stretched;
}
