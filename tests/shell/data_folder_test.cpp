// Where the program keeps the player's files: beside itself when run from a
// build or an unpacked folder, else in the player's data folder, with its
// read-only assets read from the installed data folder laid out alike.
#include "shell/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Makes missing parent folders first, since the layout files sit several levels deep in the
// temporary folder.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives (unread) when the file can't be read or has no lines, so a failed read shows as a clear
// mismatch.
std::string FirstLine(const std::string& path) {
    std::vector<std::string> lines;
    return platform::ReadTextLines(path, lines) && !lines.empty() ? lines[0] : "(unread)";
}

// Sets or clears an environment variable for one test and puts it back after.
class ScopedEnvironment {
public:
    // Remembers any earlier value before changing it. An empty optional unsets the variable rather
    // than setting it to an empty string.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // Puts the earlier value back, or removes the variable if it had none.
    ~ScopedEnvironment() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Keeps the caller's pointer, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was unset at construction.
    std::optional<std::string> old_;
};

// An installed layout in a temporary folder: the program's folder games/ with
// the data at ../share/games/one-heron-wren, and an empty home.
class InstalledLayout : public ::testing::Test {
protected:
    void SetUp() override {
        programs = temp.path() / "games";
        assets = temp.path() / "share/games/one-heron-wren";
        dataHome = temp.path() / "home/.local/share";
        fs::create_directories(programs);
        WriteFile(assets / "Common/icons.txt", "shared art");
        WriteFile(assets / "290/gfx.txt", "game art");
        WriteFile(assets / "290/music/song.txt", "a song");
    }
    // Clears the asset folder the platform reads through, so later tests don't see this layout.
    void TearDown() override { platform::UseAssetFolder({}, {}); }

    testing_support::TempFolder temp;
    fs::path programs, assets, dataHome;
    // Declared after temp, so temp is built first and its path exists when this initializer runs.
    // The path is spelled out because SetUp has not yet filled dataHome.
    ScopedEnvironment dataHomeSetting{"XDG_DATA_HOME", (temp.path() / "home/.local/share").string()};
};

TEST_F(InstalledLayout, TheFolderIsChosenByWhatLiesBesideTheProgram) {
    const std::string installed = "../share/games/one-heron-wren";
    const std::string program = programs.string(), home = dataHome.string();
    struct Case {
        const char* name;
        bool filesBeside;
        std::string installedData, home;
        std::string work, assetFolder;
        bool problem;
    } cases[] = {
        {"unpacked or built", true, installed, home, program + "/Files/", "", false},
        {"installed", false, installed, home, home + "/one-heron-wren", program + "/" + installed, false},
        {"installed, no home at all", false, installed, "", "", program + "/" + installed, true},
        {"data folder missing", false, "../share/games/elsewhere", home, program, "", false},
        {"a build that is never installed", false, "", home, program, "", false},
    };
    // A Files folder beside the program means work is program/Files/ with no assets. With the
    // installed data found, work is the home folder plus one-heron-wren and assets are the
    // installed path. When no home is given, a problem is reported. A missing or empty installed
    // path keeps work in the program folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Files folder is made only for its case and removed after each, so cases don't see
        // one another's layout.
        if (c.filesBeside) fs::create_directories(programs / "Files");
        const DataFolders folders = ChooseDataFolders(program, c.installedData, c.home);
        EXPECT_EQ(folders.work, c.work);
        EXPECT_EQ(folders.assets, c.assetFolder);
        EXPECT_EQ(!folders.problem.empty(), c.problem) << folders.problem;
        fs::remove_all(programs / "Files");
    }
}

TEST_F(InstalledLayout, ThePlayersFilesGoToTheirFolderAndAssetsAreReadFromTheInstalledOne) {
    // Entering the data folder makes the player's folder under XDG_DATA_HOME and changes into it.
    ASSERT_TRUE(EnterDataFolder(programs.string()));
    const fs::path players = dataHome / "one-heron-wren";
    EXPECT_EQ(fs::path(platform::CurrentDir()), players);
    // The new folder must be open to its owner alone.
    EXPECT_EQ(fs::status(players).permissions() & fs::perms::all, fs::perms::owner_all);

    // The game folder exists only among the assets: entering it makes it here.
    ASSERT_TRUE(platform::ChangeDir("290/"));
    EXPECT_TRUE(fs::is_directory(players / "290"));
    EXPECT_EQ(FirstLine("gfx.txt"), "game art");
    EXPECT_TRUE(platform::FileExists("music/song.txt"));
    // A file found in neither the player's folder nor the assets does not exist.
    EXPECT_FALSE(platform::FileExists("nuscores.dat"));
    ASSERT_TRUE(platform::WriteTextLinesAtomic("nuscores.dat", {"a score"}));
    EXPECT_TRUE(fs::exists(players / "290/nuscores.dat"));
    // Writes land only in the player's folder, never among the assets.
    EXPECT_FALSE(fs::exists(assets / "290/nuscores.dat"));

    // A file of the player's own of the same name is read before the asset's.
    ASSERT_TRUE(platform::WriteTextLinesAtomic("gfx.txt", {"the player's"}));
    EXPECT_EQ(FirstLine("gfx.txt"), "the player's");
    // The asset's own copy is left as it was.
    EXPECT_EQ(FirstLine((assets / "290/gfx.txt").string()), "game art");

    ASSERT_TRUE(platform::ChangeDir("../"));
    ASSERT_TRUE(platform::ChangeDir("Common/"));
    EXPECT_EQ(FirstLine("icons.txt"), "shared art");
    std::string bytes;
    // Byte reads fall through to the assets as line reads do.
    EXPECT_EQ(platform::ReadFileBytes("icons.txt", 100, bytes), platform::FileRead::Read);
    EXPECT_EQ(bytes, "shared art");

    // Outside the player's folder nothing is read from the assets.
    ASSERT_TRUE(platform::ChangeDir(temp.path().string()));
    EXPECT_FALSE(platform::FileExists("Common/icons.txt"));
    // 290/ exists only among the assets, so it can't be entered from here.
    EXPECT_FALSE(platform::ChangeDir("290/"));
}

TEST_F(InstalledLayout, AFolderThatCannotBeMadeIsToldAndNothingIsWritten) {
    WriteFile(temp.path() / "blocked", "a file where the data home should be");
    // A plain file where the data home should be makes creating the player's folder under it fail.
    ScopedEnvironment blocked{"XDG_DATA_HOME", (temp.path() / "blocked").string()};
    const std::string before = platform::CurrentDir();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EnterDataFolder(programs.string()));
    const std::string message = testing::internal::GetCapturedStderr();
    // The message must name both the folder that could not be made and the variable that placed
    // it.
    EXPECT_NE(message.find((temp.path() / "blocked/one-heron-wren").string()), std::string::npos) << message;
    EXPECT_NE(message.find("XDG_DATA_HOME"), std::string::npos) << message;
    // On failure the working folder is unchanged and nothing from the assets can be read.
    EXPECT_EQ(platform::CurrentDir(), before);
    EXPECT_FALSE(platform::FileExists("Common/icons.txt"));
}

// HOME is fixed so the fallback is known. An XDG_DATA_HOME that is relative, empty or unset gives
// HOME/.local/share.
TEST(PlayerDataHome, AnAbsoluteXdgDataHomeWinsElseTheHomeFolder) {
    const struct {
        std::optional<std::string> xdg;
        std::string expected;
    } cases[] = {
        {"/data/home", "/data/home"},
        {"relative/home", "/home/player/.local/share"},  // relative: to be ignored
        {"", "/home/player/.local/share"},
        {std::nullopt, "/home/player/.local/share"},
    };
    ScopedEnvironment home{"HOME", "/home/player"};
    for (const auto& c : cases) {
        // Sets or unsets the variable only for this iteration, and restores it at the end of the
        // loop body.
        ScopedEnvironment xdg{"XDG_DATA_HOME", c.xdg};
        EXPECT_EQ(platform::UserDataHome(), c.expected) << c.xdg.value_or("(unset)");
    }
}

}  // namespace
