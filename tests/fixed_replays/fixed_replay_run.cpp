/*
 * Steps a recorded replay of either game through the framework's check-mode playback, from the
 * game's generated data folder and without a display, then sums the end state into a 64-bit
 * digest. PlugIn picks the game by comparing the replay's title with each identity's window title,
 * and plugs in that identity and game. StepFixedReplay changes the working directory for the
 * playback and restores it afterwards. Digest feeds each field through FNV-1a, and ShapesDigest
 * applies it to the decoded sprite sheet. DigestText writes a digest as hexadecimal text.
 */
#include "fixed_replay_run.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "game/game_images.h"
#include "game/game_state.h"
#include "game/heron_wren.h"
#include "orchard_game.h"
#include "display/score_popups.h"
#include "platform/graphics.h"
#include "platform/graphics_png_io.h"
#include "replays/replay_keeping.h"
#include "replays/replay_playback.h"
#include "shell/identity.h"
#include "shell/plugged_game.h"

namespace {

// FNV-1a over the fields one by one, floats by their bits: nothing depends on
// memory layout, padding or the order of a hash table.
class Digest {
public:
    // The four bytes go in low byte first, so the hash does not depend on the host's byte order:
    // 0x01020304 is fed as 04, 03, 02, 01.
    void Add(uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001b3ULL;
        }
    }
    // The int converts to uint32_t modulo 2^32, so -1 hashes the same as 0xFFFFFFFF.
    void Add(int value) { Add(uint32_t(value)); }
    void Add(bool value) { Add(uint32_t(value ? 1 : 0)); }
    // A single byte gets one FNV round rather than four, so each pixel byte in ShapesDigest costs
    // one step.
    void Add(uint8_t value) {
        hash_ ^= value;
        hash_ *= 0x100000001b3ULL;
    }
    void Add(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

uint64_t HeronDigest(const GameState& state) {
    Digest d;
    for (const WorldObject& o : state.objects) {
        d.Add(o.kind);
        d.Add(o.x);
        d.Add(o.y);
        d.Add(o.drift);
    }
    for (const Particle& p : state.particles) {
        d.Add(p.kind);
        d.Add(p.x);
        d.Add(p.y);
        d.Add(p.vx);
        d.Add(p.vy);
        d.Add(p.life);
    }
    d.Add(state.bird.x);
    d.Add(state.bird.y);
    d.Add(state.bird.vx);
    d.Add(state.bird.vy);
    d.Add(state.bird.angle);
    // The order of this list is part of the digest, so reordering it or adding a field changes
    // every recorded digest.
    for (int value : {state.phase, state.power, state.bounces, state.notes, state.slide, state.overTimer,
                      int(state.endCode), state.width, state.height, int(state.random.State())})
        d.Add(value);
    d.Add(state.scroll);
    d.Add(state.cameraTarget);
    d.Add(state.diveLatch);
    d.Add(state.leftWallArmed);
    d.Add(ScoreTotal);
    return d.Value();
}

uint64_t OrchardDigest(const orchard::OrchardState& state) {
    Digest d;
    for (const orchard::Faller& f : state.fallers) {
        d.Add(int(f.kind));
        d.Add(f.x);
        d.Add(f.y);
        d.Add(f.speed);
        d.Add(f.spin);
    }
    d.Add(state.basketX);
    for (int value : {state.lives, state.caught, state.streak, state.frame, state.nextSpawn, state.phase,
                      state.overTimer, state.endCode, state.path, state.score, int(state.badges), state.width,
                      state.height, int(state.random.State())})
        d.Add(value);
    d.Add(ScoreTotal);
    return d.Value();
}

// Which game recorded the replay: its window title names it.
enum class Game { Unknown, Heron, Orchard };

Game PlugIn(const std::string& title) {
    for (const auto& [game, identity, plug] :
         {std::tuple{Game::Heron, HeronWrenIdentity(), HeronWrenGame()},
          std::tuple{Game::Orchard, OrchardIdentity(), OrchardGame()}}) {
        // The identity is plugged in before the comparison because WindowTitle is compared against
        // the replay's title once that identity is in place.
        PlugInIdentity(identity);
        if (WindowTitle() != title) continue;
        PlugInGame(plug);
        return game;
    }
    return Game::Unknown;
}

}  // namespace

GameDataFolders BuiltDataFolders() { return {HERON_DATA_DIR, ORCHARD_DATA_DIR}; }

FixedRun StepFixedReplay(const Replay& replay, const GameDataFolders& folders) {
    FixedRun run;
    RecordedConditions recorded;
    const Game game = PlugIn(replay.game);
    // An unknown title or unreadable conditions return the default run, whose stepped is false.
    if (game == Game::Unknown || !ReadRecordedConditions(replay, recorded)) return run;
    // The heron's collisions need its sprites' shapes, read from its folder
    // without a display, as the score server reads them.
    platform::LoadShapesWithoutDisplay(true);
    const std::filesystem::path here = std::filesystem::current_path();
    const std::string& data = game == Game::Heron ? folders.heron : folders.orchard;
    // Playback reads its data relative to the working directory, so it runs inside that game's
    // folder; the old directory is restored before the result is even checked.
    std::filesystem::current_path(std::filesystem::path(data) / GameFolder());
    ReplayOutcome outcome;
    const bool played = PlayRecording(replay, ReplayMode::Check, outcome);
    std::filesystem::current_path(here);
    if (!played || !outcome.playable) return run;
    run.stepped = true;
    run.score = outcome.score;
    run.frames = outcome.frames;
    run.path = recorded.path;
    run.finished = outcome.finished;
    // Here ::game is the global heron state, not the local enum; both digests read the state the
    // playback left behind.
    run.digest = game == Game::Heron ? HeronDigest(::game) : OrchardDigest(orchard::GameInProgress());
    return run;
}

uint64_t ShapesDigest(const GameDataFolders& folders) {
    platform::gfx::RgbaPixels pixels;
    // An unreadable PNG gives 0, which the table's expected shapes digest then fails to match.
    if (!platform::gfx::ReadPng((std::filesystem::path(folders.heron) / kShapesFile).string(), pixels)) return 0;
    Digest d;
    d.Add(pixels.width);
    d.Add(pixels.height);
    for (const uint8_t byte : pixels.bytes) d.Add(byte);
    return d.Value();
}

std::string DigestText(uint64_t digest) {
    char text[17];
    // The 016 pads to 16 digits and the buffer holds them plus the terminator; 0xff becomes
    // 00000000000000ff.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}
