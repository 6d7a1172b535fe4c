// Files and folders on Windows: UTF-8 paths reach the disk as the names they
// spell, files keep their bytes exactly (no text-mode line ends), and a file
// is replaced whole or not at all.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/atomic_file.h"
#include "platform/system.h"
#include "platform/win32/wide_text.h"

namespace {

namespace fs = std::filesystem;
using platform::win32::Wide;

// A fresh folder under the system's temporary folder, removed afterwards.
class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        root_ = fs::path(temp) / (L"heron-files-" + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // The UTF-8 name of a path in the folder.
    std::string In(const std::string& utf8Name) const {
        return platform::win32::Utf8(root_.wstring()) + "\\" + utf8Name;
    }
    std::string Read(const std::string& utf8Path) const {
        std::ifstream in(fs::path(Wide(utf8Path)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root_;
};

const std::string kNonAscii = "H\xC3\xA9ron \xE2\x80\x94 \xE9\xB7\xBA";  // Héron — 鷺

TEST_F(WindowsFiles, AtomicWriteKeepsExactBytesUnderAUtf8Name) {
    const std::string path = In(kNonAscii + ".sav");
    const std::string bytes("line\r\nnext\nlast\x1A\0end", 20);
    ASSERT_TRUE(platform::WriteFileAtomic(path, bytes));
    EXPECT_TRUE(fs::exists(root_ / Wide(kNonAscii + ".sav")));
    EXPECT_EQ(Read(path), bytes);
    EXPECT_FALSE(fs::exists(fs::path(Wide(path + ".tmp"))));
}

TEST_F(WindowsFiles, CommitReplacesAnExistingFileAndAbandonLeavesIt) {
    const std::string path = In("scores.dat");
    ASSERT_TRUE(platform::WriteFileAtomic(path, "old"));
    {
        platform::AtomicFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.Write("discarded", 9));
    }  // dropped without Commit
    EXPECT_EQ(Read(path), "old");
    EXPECT_FALSE(fs::exists(fs::path(Wide(path + ".tmp"))));

    platform::AtomicFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Write("HEADER--body", 12));
    ASSERT_TRUE(file.Overwrite(6, "**", 2));
    EXPECT_FALSE(file.Overwrite(11, "xyz", 3)) << "writing past the end is refused";
    EXPECT_FALSE(file.Commit()) << "a failed write fails the commit";
    EXPECT_EQ(Read(path), "old");

    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Write("HEADER--body", 12));
    ASSERT_TRUE(file.Overwrite(6, "**", 2));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(path), "HEADER**body");
}

TEST_F(WindowsFiles, ATargetThatCannotBeReplacedIsLeftAsItWas) {
    // A folder of the target's name cannot be replaced by a file.
    const std::string path = In("taken");
    fs::create_directories(fs::path(Wide(path)));
    EXPECT_FALSE(platform::WriteFileAtomic(path, "new"));
    EXPECT_TRUE(fs::is_directory(fs::path(Wide(path))));
    EXPECT_FALSE(fs::exists(fs::path(Wide(path + ".tmp"))));
}

TEST_F(WindowsFiles, FoldersAreMadeLevelByLevelUnderUtf8Names) {
    const std::string nested = In(kNonAscii + "\\saves/replays");
    std::string why;
    ASSERT_TRUE(platform::MakeFolders(nested, why)) << why;
    EXPECT_TRUE(fs::is_directory(root_ / Wide(kNonAscii) / L"saves" / L"replays"));
    ASSERT_TRUE(platform::WriteFileAtomic(In("blocker"), "x"));
    EXPECT_FALSE(platform::MakeFolders(In("blocker\\below"), why));
    EXPECT_NE(why.find("blocker"), std::string::npos) << why;
}

// The player's files stay beside the program only when its folder says so.
TEST_F(WindowsFiles, PortableMarkerKeepsThePlayersFilesBesideTheProgram) {
    const std::string program = platform::ExecutableDir();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(fs::exists(fs::path(Wide(program)) / L"test_win32.exe")) << program;
    const fs::path marker = fs::path(Wide(program)) / L"portable.txt";
    fs::remove(marker);
    const std::string roaming = platform::UserDataHome();
    EXPECT_NE(roaming, program);
    EXPECT_FALSE(roaming.empty());
    { std::ofstream(marker) << ""; }
    EXPECT_EQ(platform::UserDataHome(), program);
    fs::remove(marker);
}

}  // namespace
