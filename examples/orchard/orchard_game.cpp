// The orchard's plug points: its start-up (badge names), its images and
// instruments, one game played and recorded, and a recording played back.
#include "orchard_game.h"

#include <vector>

#include "audio/effects.h"
#include "audio/music.h"
#include "display/display_state.h"
#include "display/engine_test.h"
#include "display/frame.h"
#include "display/pause_menu.h"
#include "input/controls.h"
#include "orchard_draw.h"
#include "orchard_rules.h"
#include "display/score_popups.h"
#include "platform/graphics.h"
#include "program/title_screen.h"
#include "replays/replay_keeping.h"
#include "replays/replay_playback.h"
#include "scores/badges.h"
#include "scores/name_entry.h"
#include "scores/scores.h"
#include "shell/identity.h"

namespace orchard {
namespace {

OrchardState game;

constexpr int kSongSeed = 29;

namespace effect {
enum : int { Pop = 2, Sparkle = 3, Knock = 4, Squelch = 5 };
}

void StartUpOrchard() {
    badgeNames[kBadgeFullBasket] = "Full Basket";
    badgeNames[kBadgeTenInARow] = "Ten in a Row";
    badgeNames[kBadgeGoldenTouch] = "Golden Touch";
}

void LoadSprites() { sprites = platform::LoadImageStrip("gfx.png", 64, 64, 0, 8, platform::kImageMasked); }

void LoadOrchardAssets() {
    // Sets how many sprites a frame may draw on this machine; nothing is drawn
    // through the budget before it, not even a replay drawn into a GIF.
    EngineTest(60, 2);
    const int smooth = platform::kImageMasked | platform::kImageFiltered;
    gameLogo = platform::LoadImage("logo.png", smooth);
    menuSmooth = platform::LoadImageStrip("menu.png", 64, 64, 0, 4, smooth);
    menuCrisp = platform::LoadImageStrip("menu.png", 64, 64, 0, 4, platform::kImageMasked);
    LoadSprites();
    // The sequencer's instruments come with every display setup; the song
    // starts with the first and plays on through later ones.
    LoadInstruments();
    if (sequencer.musicPlaying == 0) StartSong(kSongName, kSongSeed, kTitleBeatMs);
}

OrchardInput ReadInput() {
    constexpr int kPlayer = 1;
    return {ControlDown(action::Left, kPlayer), ControlDown(action::Right, kPlayer),
            ControlDown(action::Button1, kPlayer)};
}

// Pan from -1 at the left edge to 1 at the right.
float PanAt(float x) { return x / float(game.width) * 2 - 1; }

// The framework's side of what happened: the score with its popup, the
// sounds and the badges. Checked replays keep only the score.
void Apply(const std::vector<Happening>& happenings, bool heard) {
    for (const Happening& h : happenings) {
        switch (h.what) {
            case Happening::What::Caught:
                AddScore(h.points, int(h.x), int(h.y), 150, 20, 30);  // deep red: it reads on the pale sky
                if (heard) PlayEffect(effect::Pop, 0.9f + 0.02f * float(game.streak % 10), 1, PanAt(h.x));
                break;
            case Happening::What::CaughtGolden:
                AddScore(h.points, int(h.x), int(h.y), 160, 90, 0);
                if (heard) PlayEffect(effect::Sparkle, 1, 1, PanAt(h.x));
                break;
            case Happening::What::HitByStone:
                if (heard) PlayEffect(effect::Knock, 1, 1, PanAt(h.x));
                break;
            case Happening::What::Dropped:
                if (heard) PlayEffect(effect::Squelch, 1, 0.8f, PanAt(h.x));
                break;
            case Happening::What::Badge:
                if (heard) AwardBadge(h.badge);
                break;
        }
    }
}

void RunFrame(const OrchardInput& input, bool heard, bool drawn) {
    std::vector<Happening> happenings;
    Step(game, input, happenings);
    Apply(happenings, heard);
    if (drawn) DrawFrame(game);
}

void SetUpGame() {
    SetUp(game, currentGameMode, virtualWidth, virtualHeight);
    ResetScorePopups();
    badgeMask = 0;
}

void PlayOrchard() {
    Replay recording = StartRecording();
    SetUpGame();
    StartSong(kSongName, kSongSeed, kPlayBeatMs);
    while (game.endCode == 0) {
        const OrchardInput input = ReadInput();
        recording.frames.push_back(InputWord(input));
        RunFrame(input, true, true);
        if (FinishFrame(mouseGame) == kPauseMenuQuit) game.endCode = kQuitCode;
    }
    recording.score = ScoreTotal;
    KeepRecording(recording);
    pauseState = kPauseNone;
    EnterName();
    RecordGame(game.endCode == kQuitCode ? 1 : 0);
    StartSong(kSongName, kSongSeed, kTitleBeatMs);
}

ReplayOutcome PlayOrchardRecording(const Replay& replay, ReplayMode mode) {
    ReplayOutcome outcome;
    SetUpGame();
    const bool watched = mode != ReplayMode::Check;
    for (const uint16_t word : replay.frames) {
        if (game.endCode != 0) break;
        // Once the round is over the basket stays where it is.
        const uint16_t bitsRead = game.phase == phase::Over ? 0 : kAllInputBits;
        RunFrame(InputFromWord(word), mode == ReplayMode::Watch, watched);
        NoteInputRead(outcome, word, bitsRead);
        ++outcome.frames;
        if (FinishPlaybackFrame(mode, mouseGame)) break;  // the watcher quit
    }
    outcome.score = ScoreTotal;
    outcome.finished = game.endCode == 1;
    // The title screen stopped the song to watch; it goes on there as after a game.
    if (mode == ReplayMode::Watch) StartSong(kSongName, kSongSeed, kTitleBeatMs);
    return outcome;
}

}  // namespace

const OrchardState& GameInProgress() { return game; }

}  // namespace orchard

PluggedGame OrchardGame() {
    return {orchard::StartUpOrchard, orchard::LoadOrchardAssets, orchard::PlayOrchard, [] { return 0.0f; },
            orchard::PlayOrchardRecording};
}
