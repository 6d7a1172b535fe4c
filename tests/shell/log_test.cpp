/*
 * Checks the log in Debug.txt: the startup banner, lines ending in CR LF, bytes written unchanged,
 * a fresh file on each open, and lines dropped while no log is open. Each test reads the raw bytes
 * back after CloseLog, so endings and high bytes are compared exactly. TearDown closes the log so
 * no test leaves it open.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "shell/log.h"
#include "support/temp_folder.h"

namespace {

// Binary mode keeps the CR LF endings as they are in the file.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogTest : public ::testing::Test {
protected:
    void TearDown() override { CloseLog(); }
    testing_support::TempFolder folder;
};

TEST_F(LogTest, BannerIsEightLinesEndingWithLoading) {
    OpenLog();
    WriteLogBanner();
    CloseLog();
    const std::string rule(28, '-');
    EXPECT_EQ(ReadBytes("Debug.txt"),
              "Velmar's Cobblestone Engine\r\n" + rule + "\r\nWeek #290\r\n" + rule +
                  "\r\n#290 : One Heron Wren\r\n" + rule + "\r\n\r\nLoading\r\n");
}

TEST_F(LogTest, SecondRunReplacesTheFirst) {
    OpenLog();
    Log("first run");
    CloseLog();
    OpenLog();
    Log("second run");
    CloseLog();
    EXPECT_EQ(ReadBytes("Debug.txt"), "second run\r\n");
}

TEST_F(LogTest, LatinOneBytesAndTabsAreWrittenAsTheyAre) {
    OpenLog();
    Log("\tCaf\xE9 \xFF");
    CloseLog();
    EXPECT_EQ(ReadBytes("Debug.txt"), "\tCaf\xE9 \xFF\r\n");
}

TEST_F(LogTest, LinesWithoutAnOpenLogGoNowhere) {
    // Logged before OpenLog, so it must not appear in the file opened after.
    Log("nobody hears this");
    OpenLog();
    CloseLog();
    EXPECT_EQ(ReadBytes("Debug.txt"), "");
}

}  // namespace
