// Every name the framework shows is made from the identity the game plugs in:
// another game's identity must change all of them and leave no trace of ours.
#include "shell/identity.h"

#include <gtest/gtest.h>

#include <string>

#include "program/title_screen.h"
#include "shell/command_line.h"
#include "shell/plugged_game.h"
#include "support/stand_in_identity.h"

namespace {

// Starts from the test identity helper and changes only the week, the title parts and a summary
// built from the tail, so each case differs in exactly these.
GameIdentity Named(int week, const std::string& main, const std::string& tail) {
    GameIdentity identity = testing_support::StandInIdentity();
    identity.weekNumber = week;
    identity.titleMain = main;
    identity.titleTail = tail;
    identity.summary = "a game of " + tail + ".";
    return identity;
}

class IdentityTest : public ::testing::Test {
protected:
    // Plugs the test identity back in and refills the about table, so later tests see the usual
    // names.
    void TearDown() override {
        testing_support::PlugInTestIdentity();
        FillAboutLines();
    }
};

TEST_F(IdentityTest, NamesAndFolderAreMadeFromThePluggedIdentity) {
    const struct {
        int week;
        const char *main, *tail;
        const char *windowTitle, *folder, *program, *playerFolder;
    } cases[] = {
        {7, "Spool Set", "Nine", "#7 : Spool Set Nine", "007/", "SpoolSetNine", "spool-set-nine"},
        {41, "Dusk", "Run", "#41 : Dusk Run", "041/", "DuskRun", "dusk-run"},
        {1234, "Long Week", "Game", "#1234 : Long Week Game", "234/", "LongWeekGame", "long-week-game"},  // the last three digits
    };
    // The folder uses the week's last three digits, zero-padded, so 7 gives 007/ and 1234 gives
    // 234/. The program name joins the title parts without spaces, and the player folder is lower
    // case with hyphens.
    for (const auto& c : cases) {
        PlugInIdentity(Named(c.week, c.main, c.tail));
        EXPECT_EQ(WindowTitle(), c.windowTitle);
        EXPECT_EQ(GameFolder(), c.folder);
        EXPECT_EQ(ProgramName(), c.program);
        EXPECT_EQ(PlayerFolderName(), c.playerFolder);
        const std::string title = std::string(c.main) + " " + c.tail;
        EXPECT_EQ(VersionLine().rfind(std::string(c.program) + " (" + title + ") ", 0), 0u) << VersionLine();
        const std::string usage = UsageText();
        EXPECT_EQ(usage.rfind("Usage: " + std::string(c.program) + " [--score-server HOST[:PORT]]\n", 0), 0u) << usage;
        EXPECT_NE(usage.find("\n       " + std::string(c.program) + " --help | --version\n"), std::string::npos);
        EXPECT_NE(usage.find("\n" + title + ", a game of " + c.tail + ".\n"), std::string::npos) << usage;
        // No word of the default game's title may remain in the usage text.
        EXPECT_EQ(usage.find("Heron"), std::string::npos) << usage;
    }
}

TEST_F(IdentityTest, AboutLinesAreTheGamesFromSlotOne) {
    GameIdentity identity = Named(7, "Spool Set", "Nine");
    identity.aboutLines = {"First", "", "Third"};
    PlugInIdentity(identity);
    // A slot filled beforehand must be cleared by FillAboutLines.
    AboutLines[5] = "left over from another game";
    FillAboutLines();
    // Slot 0 stays empty, the game's lines start at slot 1, and its empty line stays empty.
    EXPECT_EQ(AboutLines[0], "");
    EXPECT_EQ(AboutLines[1], "First");
    EXPECT_EQ(AboutLines[3], "Third");
    EXPECT_EQ(AboutLines[5], "");

    // More lines than the table holds: the rest are left out, nothing is written past it.
    identity.aboutLines.assign(150, "line");
    PlugInIdentity(identity);
    FillAboutLines();
    // With 150 lines, slot 99 still holds one of them.
    EXPECT_EQ(AboutLines[99], "line");
}

}  // namespace
