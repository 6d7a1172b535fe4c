/*
 * Checks the eight-bit text file calls. Reading ends a line at LF or a zero byte, drops every
 * carriage return and keeps every other byte. Atomic writes go through a file with .tmp added and
 * then a rename, and the text writer puts each line on disk as it is written. The folder calls to
 * change, test and delete are checked too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/system.h"
#include "support/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Writes the bytes unchanged, so each case decides every CR, LF and NUL in the file.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads the whole file as raw bytes, to compare exactly what was written.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ReadCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

TEST(ReadTextLines, SplitsAsTheEightBitFilesNeed) {
    testing_support::TempFolder folder;
    // A final line end adds no empty line after it: "\n" gives one empty line, just as an empty
    // file does. In "a\rb\r\r\n\r", dropping the CRs gives "ab", and the lone CR after the last LF
    // reads as a final empty line.
    const ReadCase cases[] = {
        {"empty file is one empty line", "", {""}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF only, last line unended", "a\nb", {"a", "b"}},
        {"every CR dropped", "a\rb\r\r\n\r", {"ab", ""}},
        {"empty lines kept", "\n\nx\n", {"", "", "x"}},
        {"zero byte ends a line", std::string("ab\0cd", 5), {"ab", "cd"}},
        {"high bytes are characters", "\xE9t\xE9\xFF\n", {"\xE9t\xE9\xFF"}},
        {"lone line end", "\n", {""}},
    };
    for (const ReadCase& c : cases) {
        WriteBytes("case.txt", c.bytes);
        // Starting with a stale entry shows that the call replaces the vector's contents rather
        // than appending to them.
        Lines lines{"stale"};
        EXPECT_TRUE(platform::ReadTextLines("case.txt", lines)) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(ReadTextLines, MissingFileOrFolderGivesNoLines) {
    testing_support::TempFolder folder;
    std::filesystem::create_directory("sub");
    // A missing file, a folder and an empty path all fail and leave the vector empty.
    for (const char* path : {"missing.txt", "sub", ""}) {
        Lines lines{"stale"};
        EXPECT_FALSE(platform::ReadTextLines(path, lines)) << path;
        EXPECT_TRUE(lines.empty()) << path;
    }
}

TEST(ReadTextLines, LongLinesAndEveryByteValue) {
    testing_support::TempFolder folder;
    std::string binary;
    // Every byte value except LF, CR and NUL, which end a line or are dropped, must come back
    // unchanged.
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && b != '\r' && b != 0) binary.push_back(static_cast<char>(b));
    // 150000 bytes is longer than one 64 KiB piece, so this line spans several reads.
    const std::string longLine(150000, 'q');
    WriteBytes("big.txt", longLine + "\r\n" + binary);
    Lines lines;
    ASSERT_TRUE(platform::ReadTextLines("big.txt", lines));
    EXPECT_EQ(lines, (Lines{longLine, binary}));
}

// Files are read 64 KiB at a time: a line end, a carriage return or a NUL at
// either side of a piece's edge, and a line cut short across it, read as
// they read anywhere else.
TEST(ForEachTextLine, PieceEdgesReadLikeAnywhereElse) {
    testing_support::TempFolder folder;
    constexpr size_t kPiece = 65536, kWhole = std::string::npos;
    // a holds kPiece - 1 bytes, so the next byte written is the last in the first piece and the
    // one after it the first in the next.
    const std::string a(kPiece - 1, 'a');
    struct EdgeCase {
        const char* name;
        std::string bytes;
        // Lines are cut to maxChars characters; kWhole leaves them whole.
        size_t maxChars;
        Lines lines;
    };
    // In "CR last in the piece", the CR is byte 65535, the last of the first piece, and is
    // dropped, so "b" joins a's line. With a limit of 2, "abc\r\r\r\n\r" gives "ab", then the lone
    // trailing CR reads as an empty line.
    const EdgeCase cases[] = {
        {"CR LF across the edge", a + "\r\nb", kWhole, {a, "b"}},
        {"CR last in the piece", a + "\rb\n", kWhole, {a + "b"}},
        {"NUL first in the next piece", a + "x" + std::string(1, '\0') + "c", kWhole, {a + "x", "c"}},
        {"line end last in the file and the piece", a + "\n", kWhole, {a}},
        {"line cut short across the edge", std::string(kPiece + 100, 'q') + "\nr", 10, {std::string(10, 'q'), "r"}},
        {"cut line ending in carriage returns", "abc\r\r\r\n\r", 2, {"ab", ""}},
    };
    for (const EdgeCase& c : cases) {
        WriteBytes("case.txt", c.bytes);
        Lines lines;
        // The callback receives each line in file order, and the call returns true once the whole
        // file is read.
        EXPECT_TRUE(platform::ForEachTextLine("case.txt", c.maxChars, [&lines](const std::string& line) {
            lines.push_back(line);
        })) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(WriteTextLinesAtomic, WritesCrLfLinesThatReadBack) {
    testing_support::TempFolder folder;
    const Lines written{"[Audio]", "", "Name = \xE9t\xE9"};
    ASSERT_TRUE(platform::WriteTextLinesAtomic("Setup.ini", written));
    // Every line, the last included, is followed by CR LF, and the high bytes are written
    // unchanged.
    EXPECT_EQ(ReadBytes("Setup.ini"), "[Audio]\r\n\r\nName = \xE9t\xE9\r\n");
    Lines read;
    ASSERT_TRUE(platform::ReadTextLines("Setup.ini", read));
    EXPECT_EQ(read, written);
    // The temporary file is gone once the rename has put the new file in place.
    EXPECT_FALSE(platform::FileExists("Setup.ini.tmp"));

    ASSERT_TRUE(platform::WriteTextLinesAtomic("Setup.ini", {"second"}));
    EXPECT_EQ(ReadBytes("Setup.ini"), "second\r\n") << "a shorter file replaces the longer one whole";
}

TEST(WriteTextLinesAtomic, FailureLeavesTheOldFileAndNoTemporary) {
    testing_support::TempFolder folder;
    // A folder where the file should go: the rename cannot happen.
    std::filesystem::create_directories("nuscores.dat/inside");
    // The target is a folder with something inside, so the rename fails; the folder survives and
    // no temporary file is left.
    EXPECT_FALSE(platform::WriteTextLinesAtomic("nuscores.dat", {"new"}));
    EXPECT_TRUE(std::filesystem::is_directory("nuscores.dat/inside"));
    EXPECT_FALSE(platform::FileExists("nuscores.dat.tmp"));

    // A folder where the temporary file should go: the old file stays, and
    // the folder in the way is not removed.
    WriteBytes("Setup.ini", "old\r\n");
    std::filesystem::create_directory("Setup.ini.tmp");
    // The folder in the way of the temporary file makes the write fail, and the old contents stay.
    EXPECT_FALSE(platform::WriteTextLinesAtomic("Setup.ini", {"new"}));
    EXPECT_EQ(ReadBytes("Setup.ini"), "old\r\n");
    EXPECT_TRUE(std::filesystem::is_directory("Setup.ini.tmp"));

    // A path whose parent folders do not exist fails as well.
    EXPECT_FALSE(platform::WriteTextLinesAtomic("no/such/folder/file.txt", {"x"}));
}

// /dev/null takes every byte but cannot be synced to a disk (fsync fails),
// so a temporary file that is a link to it shows whether the write waited.
TEST(WriteTextLinesAtomic, AWriteTheDiskCannotKeepFailsUnlessTheWaitIsSkipped) {
    testing_support::TempFolder folder;
    WriteBytes("nuscores.dat", "old\r\n");
    std::filesystem::create_symlink("/dev/null", "nuscores.dat.tmp");
    // The sync of the link to /dev/null fails, so the old file keeps its contents and the link is
    // removed.
    EXPECT_FALSE(platform::WriteTextLinesAtomic("nuscores.dat", {"new"}));
    EXPECT_EQ(ReadBytes("nuscores.dat"), "old\r\n");
    EXPECT_FALSE(platform::FileExists("nuscores.dat.tmp"));

    // Skipping the wait changes nothing else: the file is written whole,
    // renamed into place and reads back.
    platform::harness::SkipDiskSync(true);
    // With the sync skipped, the write still lands whole and leaves no temporary file behind.
    ASSERT_TRUE(platform::WriteTextLinesAtomic("Setup.ini", {"[Audio]", "Volume = 3"}));
    EXPECT_EQ(ReadBytes("Setup.ini"), "[Audio]\r\nVolume = 3\r\n");
    EXPECT_FALSE(platform::FileExists("Setup.ini.tmp"));
    std::filesystem::create_symlink("/dev/null", "nuscores.dat.tmp");
    EXPECT_TRUE(platform::WriteTextLinesAtomic("nuscores.dat", {"new"})) << "the wait for the disk was not skipped";
    platform::harness::Reset();
    std::filesystem::create_symlink("/dev/null", "crash.dat.tmp");
    EXPECT_FALSE(platform::WriteTextLinesAtomic("crash.dat", {"x"})) << "a reset harness waits again";
}

TEST(TextWriter, EachLineIsOnDiskAtOnceAndReopeningEmpties) {
    testing_support::TempFolder folder;
    WriteBytes("Debug.txt", "last run\r\n");
    const platform::Handle log = platform::OpenTextWriter("Debug.txt");
    ASSERT_NE(log, 0);
    // Opening the writer empties the file at once, before any line is written.
    EXPECT_EQ(ReadBytes("Debug.txt"), "");
    platform::WriteTextLine(log, "Loading");
    EXPECT_EQ(ReadBytes("Debug.txt"), "Loading\r\n") << "written before the writer is closed";
    platform::WriteTextLine(log, "\tdetail \xFF");
    platform::CloseTextWriter(log);
    EXPECT_EQ(ReadBytes("Debug.txt"), "Loading\r\n\tdetail \xFF\r\n");

    platform::WriteTextLine(log, "after closing");  // ignored
    platform::WriteTextLine(0, "to nothing");
    // Closing a handle a second time has no effect on the file.
    platform::CloseTextWriter(log);
    EXPECT_EQ(ReadBytes("Debug.txt"), "Loading\r\n\tdetail \xFF\r\n");
    // A missing folder gives handle 0.
    EXPECT_EQ(platform::OpenTextWriter("no/such/folder/Debug.txt"), 0);
}

TEST(Folders, ChangeRelativeExistsAndDelete) {
    testing_support::TempFolder folder;
    std::filesystem::create_directories("Files/290");
    WriteBytes("Files/crash.dat", "");
    const std::string start = platform::CurrentDir();

    // A trailing slash on the folder name is accepted.
    EXPECT_TRUE(platform::ChangeDir("Files/"));
    EXPECT_TRUE(platform::FileExists("crash.dat"));
    EXPECT_TRUE(platform::FileExists("290"));
    EXPECT_FALSE(platform::FileExists("missing"));
    EXPECT_FALSE(platform::ChangeDir("missing/"));
    EXPECT_TRUE(platform::ChangeDir("290/"));
    EXPECT_TRUE(platform::ChangeDir(".."));
    // Entering 290/ and then going back up returns to Files.
    EXPECT_EQ(std::filesystem::path(platform::CurrentDir()), std::filesystem::path(start) / "Files");
    EXPECT_FALSE(platform::ChangeDir("..")) << "the way out of \"missing/\", which was never entered";
    EXPECT_EQ(std::filesystem::path(platform::CurrentDir()), std::filesystem::path(start) / "Files");

    EXPECT_FALSE(platform::DeleteFile("290")) << "folders are never deleted";
    EXPECT_TRUE(platform::DeleteFile("crash.dat"));
    EXPECT_FALSE(platform::FileExists("crash.dat"));
    // Deleting a file that is already gone fails.
    EXPECT_FALSE(platform::DeleteFile("crash.dat"));
    // ExecutableDir names a folder that exists.
    EXPECT_TRUE(std::filesystem::is_directory(platform::ExecutableDir()));
}

}  // namespace
