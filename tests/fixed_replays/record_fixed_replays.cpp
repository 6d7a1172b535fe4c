// Records the fixed set of replays: each game on each path, from a few
// seconds to a whole run, played by scripted input and recorded as the game
// records itself (the framework's StartRecording, the game's own rules
// stepping until the game ends), then writes the table of what each replay
// must step to. Run by hand when the set is to change:
//   build/tests/record_fixed_replays tests/fixed_replays
// Every .rpl already in the folder gets its row too (a kept game of the real
// program can join the set by being copied in).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "display/display_state.h"
#include "fixed_replay_run.h"
#include "game/heron_wren.h"
#include "orchard_game.h"
#include "orchard_rules.h"
#include "replays/replay_files.h"
#include "replays/replay_keeping.h"
#include "scores/scores.h"
#include "shell/identity.h"
#include "shell/plugged_game.h"
#include "shell/random.h"

namespace {

namespace fs = std::filesystem;

enum class Player { Heron, Orchard };

struct Script {
    const char* file;
    Player player;
    int path;
    size_t frames;  // the input scripted; a game that ends first is cut there
    int32_t seed;   // of the heron player's own choices
    int attentive;  // the orchard player's frames of careful play, before it lets the fruit fall
};

const Script kScripts[] = {
    {"heron-path1-5s.rpl", Player::Heron, 0, 300, 11, 0},
    {"heron-path1-whole.rpl", Player::Heron, 0, 60 * 60 * 20, 12, 0},
    {"heron-path2-whole.rpl", Player::Heron, 1, 60 * 60 * 20, 13, 0},
    {"heron-path3-20s.rpl", Player::Heron, 2, 1200, 14, 0},
    {"heron-path3-whole.rpl", Player::Heron, 2, 60 * 60 * 20, 15, 0},
    {"orchard-path1-10s.rpl", Player::Orchard, 0, 600, 0, 600},
    {"orchard-path1-whole.rpl", Player::Orchard, 0, 60 * 60 * 20, 0, 4000},
    {"orchard-path2-whole.rpl", Player::Orchard, 1, 60 * 60 * 20, 0, 3000},
    {"orchard-path3-whole.rpl", Player::Orchard, 2, 60 * 60 * 20, 0, 2500},
};

// The heron's player dives on its first second, then holds one way or the
// other, or nothing, for a second or two at a time.
std::vector<uint16_t> HeronInput(const Script& script) {
    constexpr uint16_t kDive = 1, kLeft = 2, kRight = 4;
    RandomGenerator choices;
    choices.Seed(script.seed);
    std::vector<uint16_t> words(30, 0);
    words.insert(words.end(), 10, kDive);
    while (words.size() < script.frames) {
        const int way = choices.Int(0, 2);
        words.insert(words.end(), size_t(choices.Int(20, 120)), way == 0 ? 0 : way == 1 ? kLeft : kRight);
    }
    words.resize(script.frames);
    return words;
}

// The orchard's player watches a game of its own stepped by the same rules:
// it steps aside from a stone about to land in the basket and runs under the
// fruit within reach that lands soonest, dashing when it is far. Tired, it
// stands still.
uint16_t OrchardChoice(const orchard::OrchardState& state) {
    constexpr uint16_t kLeft = 1, kRight = 2, kDash = 4;
    const float rim = orchard::BasketY(state) - 24;
    const orchard::Faller* target = nullptr;
    float soonest = 1e9f;
    for (const orchard::Faller& f : state.fallers) {
        if (f.kind == orchard::Kind::None || f.y >= rim) continue;
        const float frames = (rim - f.y) / f.speed;
        if (f.kind == orchard::Kind::Stone) {
            if (frames < 12 && std::fabs(f.x - state.basketX) < 80)
                return uint16_t((f.x < state.basketX ? kRight : kLeft) | kDash);
        } else if (frames < soonest && std::fabs(f.x - state.basketX) - 50 <= 22 * frames) {  // within reach
            soonest = frames;
            target = &f;
        }
    }
    if (!target || std::fabs(target->x - state.basketX) < 10) return 0;
    const uint16_t way = target->x < state.basketX ? kLeft : kRight;
    return std::fabs(target->x - state.basketX) > 120 ? uint16_t(way | kDash) : way;
}

std::vector<uint16_t> OrchardInput(const Script& script) {
    orchard::OrchardState watched;
    orchard::SetUp(watched, script.path, 1280, 960);
    std::vector<orchard::Happening> happenings;
    std::vector<uint16_t> words;
    while (words.size() < script.frames && watched.endCode == 0) {
        const uint16_t word = int(words.size()) < script.attentive ? OrchardChoice(watched) : 0;
        words.push_back(word);
        orchard::Step(watched, orchard::InputFromWord(word), happenings);
    }
    return words;
}

bool Record(const Script& script, const fs::path& folder, const GameDataFolders& data) {
    PlugInIdentity(script.player == Player::Heron ? HeronWrenIdentity() : OrchardIdentity());
    PlugInGame(script.player == Player::Heron ? HeronWrenGame() : OrchardGame());
    currentGameMode = script.path;
    virtualWidth = 1280;
    virtualHeight = 960;
    Replay recording = StartRecording();
    recording.frames = script.player == Player::Heron ? HeronInput(script) : OrchardInput(script);
    // The game steps the input until it ends; what it played is the recording.
    const FixedRun run = StepFixedReplay(recording, data);
    if (!run.stepped) return false;
    recording.frames.resize(run.frames);
    recording.score = run.score;
    return SaveReplay((folder / script.file).string(), recording);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_fixed_replays FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    const GameDataFolders data = BuiltDataFolders();
    for (const Script& script : kScripts) {
        if (!Record(script, folder, data)) {
            std::fprintf(stderr, "record_fixed_replays: could not record %s\n", script.file);
            return 1;
        }
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".rpl") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::ofstream table(folder / "expected.txt", std::ios::binary | std::ios::trunc);
    table << "# What each replay here steps to, on every system: its file, the score, the\n"
             "# frames stepped, the path (0 is Path One), whether the game reached its own\n"
             "# end, and the digest of the game's state after the last frame.\n"
             "# Written by record_fixed_replays; a change here is a change of outcome.\n"
             "# The shapes line: the digest of the sprite sheet whose pixels the heron's\n"
             "# collisions test, as the build generates it.\n";
    table << "shapes " << kShapesFile << ' ' << DigestText(ShapesDigest(data)) << '\n';
    for (const fs::path& file : files) {
        Replay replay;
        std::string message;
        std::string bytes;
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (DecodeReplay(bytes, replay) != ReplayProblem::None) {
            std::fprintf(stderr, "record_fixed_replays: %s is no replay\n", file.string().c_str());
            return 1;
        }
        const FixedRun run = StepFixedReplay(replay, data);
        if (!run.stepped) {
            std::fprintf(stderr, "record_fixed_replays: %s does not play\n", file.string().c_str());
            return 1;
        }
        table << file.filename().string() << ' ' << run.score << ' ' << run.frames << ' ' << run.path << ' '
              << (run.finished ? "finished" : "cut") << ' ' << DigestText(run.digest) << '\n';
        std::printf("%s: %d points in %zu frames\n", file.filename().string().c_str(), run.score, run.frames);
    }
    return 0;
}
