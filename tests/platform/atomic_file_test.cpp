// The one routine every save goes through, written piece by piece as a GIF
// or a render is: the target changes only at the commit, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/atomic_file.h"
#include "support/temp_folder.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Small pieces and pieces past the gathering buffer, in turn.
std::string Pieces() {
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes += std::string(i % 2 ? 255 : 70000, char('a' + i % 26));
    return bytes;
}

TEST(AtomicFile, TheTargetChangesOnlyAtTheCommit) {
    enum class End { Commit, Abandon, Destroy };
    for (const End end : {End::Commit, End::Abandon, End::Destroy}) {
        testing_support::TempFolder folder;
        std::ofstream("render.wav", std::ios::binary) << "old";
        const std::string bytes = Pieces();
        {
            platform::AtomicFile file;
            ASSERT_TRUE(file.Open("render.wav"));
            for (size_t at = 0, i = 0; at < bytes.size(); ++i) {
                const size_t size = std::min(bytes.size() - at, i % 2 ? size_t(255) : size_t(70000));
                ASSERT_TRUE(file.Write(bytes.data() + at, size));
                at += size;
            }
            EXPECT_EQ(ReadBytes("render.wav"), "old") << "nothing shows before the commit";
            if (end == End::Commit) {
                EXPECT_TRUE(file.Commit());
            } else if (end == End::Abandon) {
                file.Abandon();
            }
            EXPECT_EQ(file.IsOpen(), end == End::Destroy);
        }
        EXPECT_EQ(ReadBytes("render.wav"), end == End::Commit ? bytes : "old") << int(end);
        EXPECT_FALSE(std::filesystem::exists("render.wav.tmp")) << int(end);
    }
}

// /dev/full takes no byte: the failure shows at the latest at the commit,
// with the system's reason, and the old file stays.
TEST(AtomicFile, AFullDiskFailsTheCommitAndKeepsTheOldFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    testing_support::TempFolder folder;
    std::ofstream("shot.png", std::ios::binary) << "old";
    std::filesystem::create_symlink("/dev/full", "shot.png.tmp");
    platform::AtomicFile file;
    ASSERT_TRUE(file.Open("shot.png"));
    file.Write("new", 3);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), ENOSPC);
    EXPECT_FALSE(file.Write("more", 4)) << "a closed writer takes nothing";
    EXPECT_EQ(ReadBytes("shot.png"), "old");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("shot.png.tmp")));
}

TEST(AtomicFile, NoNameOrNoFolderOpensNothing) {
    testing_support::TempFolder folder;
    for (const char* path : {"", "no/such/folder/file.gif"}) {
        platform::AtomicFile file;
        EXPECT_FALSE(file.Open(path)) << path;
        EXPECT_NE(file.Error(), 0) << path;
        EXPECT_FALSE(file.Write("x", 1));
        EXPECT_FALSE(file.Commit());
    }
}

}  // namespace
