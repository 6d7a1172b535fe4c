/*
 * Checks the song file reader and the two helpers that turn its lines into sound. The fixture
 * tests write text to music/song.ini, read it with ReadSong or ReadSongFile, and then inspect
 * songLines, the shared state that holds each section's pattern lines, their count and a stretch
 * mode. When ReadSongFile is given a SongNotes, it also counts the lines it skipped, by kind.
 * SetUp and TearDown empty songLines so that one test's song never reaches the next. NoteFactor
 * and StretchPattern are checked directly, from their arguments alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/song_file.h"
#include "song_fixture.h"
#include "support/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;
using music_testing::SongText;
using music_testing::WriteText;

// Each test starts from an empty song, inside a fresh temporary folder that already holds a music
// folder.
class SongFileTest : public ::testing::Test {
protected:
    // songLines is not owned by the fixture, so it is reset here; the music folder must exist
    // before Read can write into it.
    void SetUp() override {
        songLines = SongLines{};
        // Read writes music/song.ini and then asks ReadSong for "song", so this prefix and the
        // written path have to agree.
        musicFolder = "music/";
        std::filesystem::create_directories("music");
    }
    // Resetting on the way out as well keeps a failing test from handing its song to whatever runs
    // next.
    void TearDown() override { songLines = SongLines{}; }
    // The text is written byte for byte: callers pass SongText output for CR LF lines, or raw
    // bytes for damaged files.
    bool Read(const std::string& text) {
        WriteText("music/song.ini", text);
        return ReadSong("song");
    }
    // The relative paths used below all land in the temporary folder this member provides.
    testing_support::TempFolder folder;
};

// One reading of a small song, checked in a single section only.
struct LineCase {
    const char* name;
    Lines file;
    // An index into songLines.lines, lineCount and stretch.
    int section;
    Lines lines;
    // Read from the cases: -1 means no valid stretch line, 0 is FALSE, 1 RANDOM, 2 RANDOM+ and -2
    // DOUBLE.
    int stretch;
};

TEST_F(SongFileTest, LineKindsFillTheSections) {
    // Headers match in any case, allow leading spaces and may lack the closing bracket, but any
    // text after the bracket makes a header unknown. An unknown header keeps the current section,
    // and a stretch word may follow "=", ":" or a space.
    const LineCase cases[] = {
        {"RANDOM+ sets 2, not 1", {"[MELODY]", "Stretch = Random+"}, song::Melody, {}, 2},
        {"FALSE", {"[DRUMS]", "STRETCH=false"}, song::Drums, {}, 0},
        {"RANDOM", {"[BASS]", "stretch random"}, song::Bass, {}, 1},
        {"DOUBLE", {"[ACCOMPANY]", "Stretch: Double"}, song::Accompany, {}, -2},
        {"an unknown ending changes nothing", {"[BASS]", "Stretch = slow"}, song::Bass, {}, -1},
        {"the last stretch line wins", {"[BASS]", "Stretch = double", "Stretch = false"}, song::Bass, {}, 0},
        {"stretch before any header is ignored", {"Stretch = false", "[DRUMS]"}, song::Drums, {}, -1},
        {"mixed-case header with its bracket", {"[Bass]", "\"q w\""}, song::Bass, {"q w"}, -1},
        {"header without closing bracket", {"  [chords", "\"qrt\""}, song::Chords, {"qrt"}, -1},
        {"header with text after it selects nothing", {"[BASS] line", "\"q\""}, song::Bass, {}, -1},
        {"an unknown header keeps the section", {"[DRUMS]", "[TEMPO]", "\"1\""}, song::Drums, {"1"}, -1},
        {"a pattern before any header is dropped", {"\"1234\"", "[DRUMS]", "\"5\""}, song::Drums, {"5"}, -1},
        {"a quote inside joins its sides", {"[DRUMS]", "\"12\"34\""}, song::Drums, {"1234"}, -1},
        {"spaces between the quotes stay", {"[MELODY]", " \t \"  q e \"  "}, song::Melody, {"  q e "}, -1},
        {"an unclosed quote still counts", {"[MELODY]", "\"qe"}, song::Melody, {"qe"}, -1},
        {"comments, keys and blank lines are ignored", {"[DRUMS]", "; \"1\"", "Tempo = 3", "", "1234"}, song::Drums, {}, -1},
        {"sections accumulate", {"[DRUMS]", "\"1\"", "[BASS]", "\"q\"", "[drums]", "\"2\""}, song::Drums, {"1", "2"}, -1},
    };
    // Every case is a new read, so each one also shows that the previous case's lines are gone. In
    // "sections accumulate", "[drums]" returns to drums, which ends up with "1" and "2".
    for (const LineCase& c : cases) {
        ASSERT_TRUE(Read(SongText(c.file))) << c.name;
        EXPECT_EQ(songLines.lines[c.section], c.lines) << c.name;
        // The stored count must always equal the number of stored lines.
        EXPECT_EQ(songLines.lineCount[c.section], static_cast<int>(c.lines.size())) << c.name;
        EXPECT_EQ(songLines.stretch[c.section], c.stretch) << c.name;
    }
}

// There are 1000 patterns, but the section keeps only 998, so the last one kept is "998". The cap
// applies per section, so melody still takes its line afterwards.
TEST_F(SongFileTest, The999thLineOfASectionIsIgnored) {
    Lines file{"[BASS]"};
    for (int n = 1; n <= 1000; ++n) file.push_back("\"" + std::to_string(n) + "\"");
    file.push_back("[MELODY]");
    file.push_back("\"q\"");
    ASSERT_TRUE(Read(SongText(file)));
    EXPECT_EQ(songLines.lineCount[song::Bass], 998);
    EXPECT_EQ(songLines.lines[song::Bass].back(), "998");
    EXPECT_EQ(songLines.lineCount[song::Melody], 1);  // other sections still fill
}

// What the reader passes over is counted per kind, with the first such line,
// for the song player's warnings; comments, keys and blank lines are not.
TEST_F(SongFileTest, IgnoredLinesAreNotedByKind) {
    using Kind = SongNotes::Ignored SongNotes::*;
    const struct {
        const char* name;
        Lines file;
        Kind kind;  // null: nothing noted at all
        int count, firstLine;
        const char* firstText;
    } cases[] = {
        {"a clean song", {"; a comment", "", "[DRUMS]", "Tempo = 3", "\"1\"", "Stretch = Random+"}, nullptr, 0, 0, ""},
        {"patterns and stretch lines before the first header",
         {"; a comment", "\"1234\"", "  Stretch = false", "[DRUMS]", "\"1\""}, &SongNotes::beforeHeader, 2, 2,
         "\"1234\""},
        {"an unknown header, or text after a header",
         {"[DRUMS]", "[TEMPO]", "\"1\"", "[BASS] line"}, &SongNotes::unknownHeader, 2, 2, "[TEMPO]"},
        {"an unknown header before any section is no pattern line", {"[INTRO]"}, &SongNotes::unknownHeader, 1, 1,
         "[INTRO]"},
        {"an unknown stretch word", {"[BASS]", "Stretch = slowly", "[MELODY]", "stretch"},
         &SongNotes::unknownStretch, 2, 2, "Stretch = slowly"},
    };
    // Each case reads with its own fresh SongNotes, so no counts carry over between cases.
    for (const auto& c : cases) {
        SongNotes notes;
        WriteText("music/song.ini", SongText(c.file));
        ASSERT_TRUE(ReadSongFile("music/song.ini", &notes)) << c.name;
        // Every kind except the expected one must stay at zero. This is also how the clean song,
        // whose expected kind is null, proves that nothing at all was noted.
        for (Kind kind : {&SongNotes::beforeHeader, &SongNotes::unknownHeader, &SongNotes::pastCap,
                          &SongNotes::unknownStretch}) {
            // A pointer to member picks one of the SongNotes fields, so that all four kinds share
            // a single check.
            const SongNotes::Ignored& got = notes.*kind;
            if (kind != c.kind) {
                EXPECT_EQ(got.count, 0) << c.name;
                continue;
            }
            EXPECT_EQ(got.count, c.count) << c.name;
            EXPECT_EQ(got.firstLine, c.firstLine) << c.name;
            // firstText is the whole line as it stands in the file, quotes and leading spaces
            // included.
            EXPECT_EQ(got.firstText, c.firstText) << c.name;
        }
    }

    // Lines past the cap: two of them, the first on line 1 + 998 + 1.
    Lines file{"[BASS]"};
    for (int n = 1; n <= kMaxSongLines + 2; ++n) file.push_back("\"" + std::to_string(n) + "\"");
    SongNotes notes;
    WriteText("music/song.ini", SongText(file));
    ASSERT_TRUE(ReadSongFile("music/song.ini", &notes));
    EXPECT_EQ(notes.pastCap.count, 2);
    EXPECT_EQ(notes.pastCap.firstLine, kMaxSongLines + 2);
    EXPECT_EQ(notes.pastCap.firstText, "\"999\"");
}

// A read that fails must leave the song that is already loaded untouched.
TEST_F(SongFileTest, AMissingFileLeavesTheSongAsItWas) {
    ASSERT_TRUE(Read(SongText({"[DRUMS]", "Stretch = false", "\"1\""})));
    // A file that does not exist makes ReadSong return false.
    EXPECT_FALSE(ReadSong("absent"));
    std::filesystem::create_directories("music/folder.ini");
    EXPECT_FALSE(ReadSongFile("music/folder.ini"));  // a folder cannot be read either
    EXPECT_EQ(songLines.lines[song::Drums], Lines{"1"});
    EXPECT_EQ(songLines.stretch[song::Drums], 0);

    ASSERT_TRUE(Read(SongText({"[BASS]", "\"q\""})));  // a new song forgets the old one
    EXPECT_EQ(songLines.lineCount[song::Drums], 0);
    // A section the new song never names goes back to -1, meaning no stretch line.
    EXPECT_EQ(songLines.stretch[song::Drums], -1);
}

// However damaged the input, reading still succeeds, and the caps on line count and line length
// hold for every section.
TEST_F(SongFileTest, DamagedFilesStayWithinTheCaps) {
    std::string garbage;
    // Binary bytes that make up no well-formed song.
    for (int i = 0; i < 200000; ++i) garbage.push_back(static_cast<char>((i * 7919) % 256));
    std::string manyLines = "[DRUMS]\n";
    for (int i = 0; i < 5000; ++i) manyLines += "\"1234\"\n";
    const std::string longLine = "[MELODY]\n\"" + std::string(100000, 'q') + "\"\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"binary garbage", garbage},
        {"thousands of lines", manyLines},
        {"100 000-character line", longLine},
        {"no sections", SongText({"\"1234\"", "Stretch = double", "[NOTHING]"})},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Read(c.text)) << c.name;
        // Every section is checked, not only the one a case names.
        for (int section = 0; section < kSongSections; ++section) {
            EXPECT_LE(songLines.lineCount[section], kMaxSongLines) << c.name;
            for (const std::string& line : songLines.lines[section])
                EXPECT_LE(line.size(), kMaxSongLineChars) << c.name;
        }
    }
    ASSERT_TRUE(Read(longLine));
    // The 100 000 q's are cut so that the stored line is one character short of kMaxSongLineChars.
    EXPECT_EQ(songLines.lines[song::Melody][0], std::string(kMaxSongLineChars - 1, 'q'));  // the opening quote counted
}

// Each middle key gives the factor in the table, the key before it gives half and the key after it
// gives double. Upper case maps like lower case.
TEST(NoteFactor, RowsAreOctavesApartAndEverythingElseIsSilent) {
    // Per semitone: low row, middle row, high row (none above semitone 7).
    const char* const rows[12] = {"zqi", "s29", "xwo", "d30", "cep", "vr[", "g5=", "bt]", "h6", "ny", "j7", "mu"};
    const double middle[12] = {1.0, 1.059, 1.122, 1.189, 1.26, 1.335, 1.414, 1.498, 1.587, 1.682, 1.782, 1.888};
    for (int semitone = 0; semitone < 12; ++semitone) {
        const std::string keys = rows[semitone];
        EXPECT_DOUBLE_EQ(NoteFactor(keys[1]), middle[semitone]) << keys;
        // The low key of semitone 0 is the rest 'z' checked below, so the halving check starts at
        // semitone 1.
        if (semitone > 0) {
            EXPECT_DOUBLE_EQ(NoteFactor(keys[0]), middle[semitone] / 2) << keys;
        }
        // Rows of two keys have no higher octave to check.
        if (keys.size() > 2) {
            EXPECT_DOUBLE_EQ(NoteFactor(keys[2]), middle[semitone] * 2) << keys;
        }
    }
    EXPECT_EQ(NoteFactor('z'), 0.0);  // a rest, not half of "q"
    EXPECT_EQ(NoteFactor('Z'), 0.0);
    EXPECT_EQ(NoteFactor('Q'), 1.0);
    EXPECT_EQ(NoteFactor('T'), NoteFactor('t'));
    // Spaces, digits outside the rows, punctuation and a byte above 127 are all silent.
    for (char c : std::string(" 1!a\"\x80~"))
        EXPECT_EQ(NoteFactor(c), 0.0) << static_cast<int>(c);
}

// StretchPattern follows each step with nothing, one space or three spaces. Mode -1 always gives
// one space, 0 none and -2 three. For RANDOM, r 0 gives none and other values one; for RANDOM+, r
// 0, 1 and 2 give none, one and three.
TEST(StretchPattern, ModesAndDraws) {
    const struct {
        int mode, r;
        const char* result;
    } cases[] = {
        {-1, 0, "1 2 "},   {-1, 2, "1 2 "},                     // not given: once
        {0, 0, "12"},      {0, 2, "12"},                        // FALSE: as written
        {1, 0, "12"},      {1, 1, "1 2 "},   {1, 2, "1 2 "},    // RANDOM
        {2, 0, "12"},      {2, 1, "1 2 "},   {2, 2, "1   2   "},  // RANDOM+
        {-2, 0, "1   2   "}, {-2, 1, "1   2   "},                // DOUBLE: twice
    };
    for (const auto& c : cases)
        EXPECT_EQ(StretchPattern("12", c.mode, c.r), c.result) << "mode " << c.mode << " r " << c.r;
    // The gap is inserted after every step: four steps become eight characters.
    EXPECT_EQ(StretchPattern("1212", -1, 0), "1 2 1 2 ");
    // An empty pattern stays empty in any mode and with any draw.
    EXPECT_EQ(StretchPattern("", 2, 2), "");
}

}  // namespace
