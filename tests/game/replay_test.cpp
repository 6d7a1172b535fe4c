// Recorded games played back: every game PlayGame plays leaves a recording,
// and stepping that recording with nothing drawn ends in exactly the state
// and score the game reached, whatever the display did meanwhile (either
// back-end, the slow-system mode's skipped frames, a pause in the middle).
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <vector>

#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/heron_wren.h"
#include "game_fixture.h"
#include "platform/key_codes.h"
#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "replays/replay_playback.h"
#include "scores/http_client.h"
#include "scores/online.h"
#include "scores/score_table.h"
#include "scores/scramble.h"
#include "shell/identity.h"
#include "shell/plugged_game.h"
#include "support/server_process.h"

namespace {

// Which keys a scripted player holds on the nth call (one per presented frame, pause menu included).
using Player = std::function<std::vector<int>(long long present)>;

// Dives at once, then sweeps right and left in turns of 90 frames.
std::vector<int> Sweeper(long long present) {
    if (present < 10) return {};
    if (present < 20) return {key::Up};
    return (present / 90) % 2 == 0 ? std::vector<int>{key::Right} : std::vector<int>{key::Left};
}

// The sweep with Escape pressed at 300 (the pause menu opens) and again at 400 ("Continue").
std::vector<int> SweeperWhoPauses(long long present) {
    if (present == 300 || present == 400) return {key::Escape};
    return Sweeper(present);
}

void ExpectSameState(const GameState& a, const GameState& b) {
    EXPECT_EQ(a.phase, b.phase);
    EXPECT_EQ(a.endCode, b.endCode);
    EXPECT_EQ(a.notes, b.notes);
    EXPECT_EQ(a.bounces, b.bounces);
    EXPECT_EQ(a.overTimer, b.overTimer);
    EXPECT_EQ(a.bird.x, b.bird.x);
    EXPECT_EQ(a.bird.y, b.bird.y);
    EXPECT_EQ(a.bird.vx, b.bird.vx);
    EXPECT_EQ(a.bird.angle, b.bird.angle);
    EXPECT_EQ(a.scroll, b.scroll);
    EXPECT_EQ(a.random.State(), b.random.State());
    for (int i = 0; i < kObjectCount; ++i) {
        EXPECT_EQ(a.objects[i].kind, b.objects[i].kind) << "object " << i;
        EXPECT_EQ(a.objects[i].x, b.objects[i].x) << "object " << i;
    }
    for (int i = 0; i < kParticleCount; ++i) {
        EXPECT_EQ(a.particles[i].kind, b.particles[i].kind) << "particle " << i;
        EXPECT_EQ(a.particles[i].x, b.particles[i].x) << "particle " << i;
        EXPECT_EQ(a.particles[i].life, b.particles[i].life) << "particle " << i;
    }
}

class ReplayTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        ResetScores();
        PlugInGame(HeronWrenGame());
    }
    void TearDown() override {
        PlugInGame({});
        GameScreenTest::TearDown();
    }

    // Plays a whole game on the path with PlayGame; the name entry ends on Enter.
    void Play(int path, const Player& player) {
        currentGameMode = path;
        pauseState = kPauseAvailable;
        const long long before = platform::harness::PresentCount();
        pausedPresents_ = 0;
        platform::harness::SetFrameHook([&](long long present) {
            if (pauseState == kPauseRunning) ++pausedPresents_;
            const std::vector<int> held = player(present - before + 1);
            for (int code : {key::Up, key::Left, key::Right, key::Escape})
                platform::harness::SetKey(code, std::find(held.begin(), held.end(), code) != held.end());
            if (game.endCode != 0) {
                platform::harness::SetKey(key::Enter, true);
                platform::harness::SetKey(key::Enter, false);
            }
        });
        // The pause menu waits, drawing nothing, for the Escape that opened or closed it to be let go.
        platform::harness::SetIdleHook([] { platform::harness::SetKey(key::Escape, false); });
        PlayGame();
        platform::harness::SetFrameHook({});
        platform::harness::SetIdleHook({});
    }

    long long pausedPresents_ = 0;
    // Ends the game as the pause menu's "Quit" would.
    static void Quit() { game.endCode = gameend::Quit; }

    Replay KeptReplay(const std::string& file) {
        Replay replay;
        std::string problem;
        EXPECT_TRUE(LoadReplay(file, WindowTitle(), replay, problem)) << problem;
        return replay;
    }

    // Steps the recording with the display closed and the sprites loaded as shapes only.
    ReplayOutcome CheckHeadless(const Replay& replay) {
        platform::CloseDisplay();
        gameSprites = 0;
        platform::LoadShapesWithoutDisplay(true);
        game = GameState{};
        ReplayOutcome outcome;
        const std::string data = std::string(HERON_DATA_DIR) + "/290";
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(data);  // where the game loads gfx.png from
        EXPECT_TRUE(PlayRecording(replay, ReplayMode::Check, outcome));
        std::filesystem::current_path(here);
        platform::LoadShapesWithoutDisplay(false);
        return outcome;
    }

    // Plays on the path, then checks the kept recording headless against the game's end.
    void ExpectReplayReproducesTheGame(int path, const Player& player) {
        Play(path, player);
        const GameState played = game;
        const int32_t score = ScoreTotal;
        ASSERT_EQ(game.endCode, 1) << "the game reached the floor and its result";
        const Replay replay = KeptReplay(LastReplayFile());
        EXPECT_EQ(replay.score, score);
        EXPECT_EQ(replay.Condition("path"), std::to_string(path));
        const ReplayOutcome outcome = CheckHeadless(replay);
        EXPECT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.frames, replay.frames.size());
        EXPECT_EQ(outcome.score, score);
        ExpectSameState(game, played);
    }
};

TEST_F(ReplayTest, EveryPathReplaysToTheSameStateOnTheSoftwareBackEnd) {
    for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(path);
        ExpectReplayReproducesTheGame(path, Sweeper);
        ASSERT_TRUE(testing_support::OpenSmallSoftwareDisplay());
        gameSprites = platform::LoadImageStrip(std::string(HERON_DATA_DIR) + "/290/gfx.png", 64, 64, 0, 64,
                                               platform::kImageMasked);
    }
}

TEST_F(ReplayTest, AGameOnOpenGlReplaysToTheSameState) {
    platform::CloseDisplay();
    platform::SelectBackend(0);
    if (!platform::OpenDisplay(160, 120, 0, 60)) GTEST_SKIP() << "no OpenGL renderer here";
    platform::SetVirtualResolution(1280, 960);
    platform::SetAutoMidHandle(true);
    gameSprites = platform::LoadImageStrip(std::string(HERON_DATA_DIR) + "/290/gfx.png", 64, 64, 0, 64,
                                           platform::kImageMasked);
    ExpectReplayReproducesTheGame(1, Sweeper);
}

TEST_F(ReplayTest, SkippedFramesOfTheSlowSystemModeReplayTheSame) {
    Settings[setting::ESS] = 1;
    ExpectReplayReproducesTheGame(2, Sweeper);
}

TEST_F(ReplayTest, APauseInTheMiddleReplaysTheSame) {
    // The pause menu reseeds the program's shared generator from the clock;
    // the game's particles and pitches must not notice.
    ExpectReplayReproducesTheGame(0, SweeperWhoPauses);
    EXPECT_GT(pausedPresents_, 50) << "the pause menu was open";
}

TEST_F(ReplayTest, TheBestGameOfEachPathIsKeptAndALaterWorseOneIsNot) {
    Play(0, Sweeper);
    const int32_t best = ScoreTotal;
    ASSERT_GT(best, 0);
    Play(0, [](long long present) { return present == 10 ? std::vector<int>{key::Up} : std::vector<int>{}; });
    ASSERT_LT(ScoreTotal, best);
    EXPECT_EQ(KeptReplay(LastReplayFile()).score, ScoreTotal) << "the last game is always kept";
    EXPECT_EQ(KeptReplay(BestReplayFile(0)).score, best);
    EXPECT_FALSE(std::filesystem::exists(BestReplayFile(1)));

    // A damaged best is no best: the next game of its path takes its place.
    std::ofstream(BestReplayFile(0), std::ios::binary) << "RPLY\1 not a replay any more";
    Play(0, [](long long present) { return present == 10 ? std::vector<int>{key::Up} : std::vector<int>{}; });
    EXPECT_EQ(KeptReplay(BestReplayFile(0)).score, ScoreTotal);
}

struct ProgramRun {
    int code;
    std::string out, err;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ProgramRun CheckWithTheProgram(const std::string& file) {
    const std::string command =
        std::string("\"") + HERON_GAME_PROGRAM + "\" --check-replay \"" + file + "\" >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText("out.txt"), ReadText("err.txt")};
}

TEST_F(ReplayTest, TheProgramChecksAKeptGameAndRefusesForgedOrDamagedOnes) {
    Play(1, Sweeper);
    const int32_t score = ScoreTotal;
    const Replay kept = KeptReplay(LastReplayFile());
    Replay forged = kept;
    forged.score += 1;
    ASSERT_TRUE(SaveReplay("forged.rpl", forged));
    std::string damaged = ReadText(LastReplayFile());
    damaged[damaged.size() / 2] ^= 0x10;
    std::ofstream("damaged.rpl", std::ios::binary) << damaged;
    Replay otherGame = kept;
    otherGame.game = "#7 : Another Game";
    ASSERT_TRUE(SaveReplay("other.rpl", otherGame));
    Replay noPath = kept;
    noPath.conditions.clear();
    ASSERT_TRUE(SaveReplay("nopath.rpl", noPath));
    // A world narrower than any display makes puts every target in the bird's way.
    Replay narrow = kept;
    narrow.conditions = {{"path", "1"}, {"virtualWidth", "460"}, {"virtualHeight", "960"}};
    ASSERT_TRUE(SaveReplay("narrow.rpl", narrow));

    const struct {
        const char* file;
        int code;
        std::string out, err;
    } cases[] = {
        {"replay-last.rpl", 0, "Path: 2 (Path Two)\nFrames: " + std::to_string(kept.frames.size()) +
                                   "\nScore: " + std::to_string(score) + "\n", ""},
        {"forged.rpl", 1, "claims a score of " + std::to_string(score + 1), ""},
        {"damaged.rpl", 1, "", "damaged.rpl is damaged"},
        {"other.rpl", 1, "", "other.rpl is a replay of another game (#7 : Another Game)"},
        {"missing.rpl", 1, "", "No replay at missing.rpl"},
        {"nopath.rpl", 1, "", "nopath.rpl cannot be played: it does not say which of the game's paths"},
        {"narrow.rpl", 1, "", "narrow.rpl cannot be played: its world was built for 460x960, a size the game never"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProgramRun run = CheckWithTheProgram(c.file);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST_F(ReplayTest, TheProgramDrawsAKeptGameIntoAGifWithNoWindow) {
    Play(2, [](long long present) {
        if (present == 120) Quit();
        return present >= 10 && present < 20 ? std::vector<int>{key::Up} : std::vector<int>{key::Right};
    });
    const std::string command = std::string("\"") + HERON_GAME_PROGRAM + "\" --replay " + LastReplayFile() +
                                " --gif \"run one.gif\" >out.txt 2>err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText("err.txt");
    const size_t frames = KeptReplay(LastReplayFile()).frames.size();
    EXPECT_NE(ReadText("out.txt").find("Wrote run one.gif: " + std::to_string(frames) + " frames of play"),
              std::string::npos)
        << ReadText("out.txt");
    const std::string gif = ReadText("run one.gif");
    ASSERT_GT(gif.size(), 1000u);
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    EXPECT_EQ(gif.back(), ';') << "the file is complete";
    EXPECT_NE(gif.find("NETSCAPE2.0"), std::string::npos) << "it loops";
}

// The score server's table as any HTTP client reads it.
std::string ServerTable(int port, int table) {
    Thttp http;
    if (!http.Open("127.0.0.1", 0, port)) return {};
    return ReplyBody(http.Get("/zidedor/tables/290/" + std::to_string(table) + ".txt"));
}

TEST_F(ReplayTest, AGameSentToAServerThatListsOnlyVerifiedGamesIsListedOnceItsReplayIsChecked) {
    std::ofstream("motd.txt") << "Fly high\n";
    testing_support::ServerProcess server(HERON_SCORE_SERVER, "scores.db", "motd.txt", {"--verified-only"});
    ASSERT_GT(server.port(), 0);
    Play(0, Sweeper);
    ASSERT_FALSE(localScores.empty());
    const Scores record = localScores.front();
    ASSERT_GT(record.Score, 0);

    BuildScrambleKey();
    ResetOnline();
    onlineEnabled = 1;
    scoreServerHost = "127.0.0.1";
    scoreServerPort = server.port();
    loginName = "wren";
    loginPassword = "secret";
    ASSERT_TRUE(TryLogin());
    currentGameMode = 0;
    localBest = record;
    FetchAndSubmit();
    EXPECT_EQ(submittedCount, 1);
    // The check runs after the answer: wait for the table to list the game (a few milliseconds of stepping).
    std::string table;
    for (int tries = 0; tries < 500 && table.empty(); ++tries) {
        table = ServerTable(server.port(), 0);
        if (table.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(table.rfind(std::to_string(record.Score) + "|", 0), 0u) << table;

    // The program fetches a listed replay before any window opens, and says so when there is none.
    const std::string command = std::string("\"") + HERON_GAME_PROGRAM + "\" --score-server 127.0.0.1:" +
                                std::to_string(server.port()) + " --replay-online 1 2 >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_NE(ReadText("err.txt").find("no replay at rank 2"), std::string::npos) << ReadText("err.txt");

    onlineEnabled = 0;
    scoreServerHost.clear();
    ResetOnline();
    localBest.reset();
}

TEST_F(ReplayTest, InputWordsKeepEveryCombinationOfControls) {
    for (uint16_t word = 0; word < 8; ++word) EXPECT_EQ(InputWord(InputFromWord(word)), word);
}

}  // namespace

namespace {

// What a replay's digest keeps of each frame: a bit the rules read there makes another game.
TEST(InputBitsReadTest, TheDiveWhileReadyTheSteeringFromTheFrameTheDiveStartsNothingOnceDown) {
    const struct {
        int before, after;
        uint16_t bits;
    } cases[] = {
        {gamephase::Ready, gamephase::Ready, 1},
        {gamephase::Ready, gamephase::Diving, 1 | 2 | 4},  // the first frame of the dive steers already
        {gamephase::Diving, gamephase::Diving, 2 | 4},
        {gamephase::Diving, gamephase::Over, 2 | 4},
        {gamephase::Over, gamephase::Over, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(InputBitsRead(c.before, c.after), c.bits) << c.before << " to " << c.after;
}

}  // namespace
