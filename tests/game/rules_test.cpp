// The game's rules on a bare game state: no display, no frame routine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "display/display_setup.h"
#include "display/score_popups.h"
#include "game/game_state.h"
#include "game/play_game.h"
#include "shell/random.h"

namespace {

// Each test starts from a fresh path 0 game with ScoreTotal at zero and the phrase table filled,
// so a test can poke fields directly without an earlier test leaking in.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests' world ranges, wall positions and floor are worked from these sizes, e.g. the
        // right wall at 1280 - 224 and the floor at 16 * 960.
        virtualWidth = 1280;
        virtualHeight = 960;
        ScoreTotal = 0;
        FillPhraseTable();
        SetUpGame(state, 0);
    }

    // The bird in the air, as after a dive.
    void Dive(float x, float vx, float vy) {
        // Only the phase and the bird's x and speeds change; y, angle and everything else keep
        // their SetUpGame values, e.g. y stays 232.
        state.phase = gamephase::Diving;
        state.bird.x = x;
        state.bird.vx = vx;
        state.bird.vy = vy;
    }

    // Tests that loop over cases call SetUpGame again so that each case starts clean.
    GameState state;
};

TEST_F(RulesTest, SamePathBuildsTheSameWorldAndPathsDiffer) {
    GameState again, other;
    SetUpGame(again, 0);
    SetUpGame(other, 1);
    int differences = 0;
    for (int i = 0; i < kObjectCount; ++i) {
        const WorldObject &a = state.objects[i], &b = again.objects[i], &c = other.objects[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.drift, b.drift);
        // An object counts once whether x, y or both differ from path 1's.
        differences += a.x != c.x || a.y != c.y;
    }
    // Path 0 built twice must match in every field, while path 1 must move more than 400 objects,
    // so a seed change reaches most of the world rather than a few objects.
    EXPECT_GT(differences, 400);
}

// The minimal-standard generator worked out the plain way, with 64-bit products.
struct ReferenceGenerator {
    // Must be nonzero: zero times 48271 stays zero forever.
    int64_t s;
    // s * 48271 can exceed 32 bits, so the product is taken in 64 bits before reducing modulo
    // 2147483647.
    int64_t Step() { return s = s * 48271 % 2147483647; }
    // Two steps per value: the first draw's masked bits give the coarse part and the second's,
    // divided by 2^27, add a fraction below it. The sum stays under 2^29, so dividing by 536870912
    // gives a value in [0, 1).
    double Unit() {
        const int64_t high = Step(), low = Step();
        return (double(high & 0x1FFFFFFC) + double(low & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
    }
    // Inclusive range: Unit below 1 times the count b - a + 1 truncates to 0..b-a, so Int(9, 16)
    // yields 9 to 16.
    int Int(int a, int b) { return a + int(Unit() * (b - a + 1)); }
    float Real(double a, double b) { return float(a + Unit() * (b - a)); }
};

// Each path's world is exactly the one its seed gives, draw for draw.
TEST_F(RulesTest, EachPathsWorldFollowsItsSeedDrawForDraw) {
    const int width = 1280, height = 960;
    const struct {
        int path;
        int64_t state;
    } seeds[] = {{0, 4660}, {1, 1}, {2, 2}};  // seed 0 would stick, so it starts at 4660
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.path);
        SetUpGame(state, seed.path);
        // A new reference per path matches SetUpGame reseeding; any extra or missing draw shifts
        // every later object and fails the first compare.
        ReferenceGenerator ref{seed.state};
        for (int n = 0; n < kObjectCount; ++n) {
            // Every object draws kind, x and y from the scenery ranges first, even the first 65,
            // so the sequence stays in step. Those 65 then replace the kind and draw x and y
            // again, taking 12 steps instead of 8.
            int kindDrawn = ref.Int(9, 16), x = ref.Int(-128, width + 128), y = ref.Int(-1280, 16 * height - 512);
            if (n < 65) {
                // Objects 0 to 49 get kind 3 and 50 to 64 get kind 1, the split the next test
                // checks as Note and Bouncer.
                kindDrawn = n > 49 ? 1 : 3;
                x = ref.Int(172, width - 236);
                y = ref.Int(240, 16 * height - 256);
            }
            // Drift is drawn last for every object, after any redraw.
            const float drift = ref.Real(0.3, 1);
            const WorldObject& o = state.objects[n];
            // ASSERT stops at the first mismatch, since every later object would be off too.
            ASSERT_EQ(o.kind, kindDrawn) << "object " << n;
            ASSERT_EQ(o.x, float(x)) << "object " << n;
            ASSERT_EQ(o.y, float(y)) << "object " << n;
            ASSERT_EQ(o.drift, drift) << "object " << n;
        }
    }
}

TEST_F(RulesTest, WorldHoldsNotesBouncersAndSceneryInTheirRanges) {
    const int width = 1280, height = 960;
    for (int i = 0; i < kObjectCount; ++i) {
        const WorldObject& o = state.objects[i];
        SCOPED_TRACE(i);
        if (i <= kLastTarget) {
            // Targets lie between x 172 and width - 236 and within the 16 screens of height;
            // scenery may overhang each side by 128 and start 1280 above the top.
            EXPECT_EQ(o.kind, i < 50 ? kind::Note : kind::Bouncer);
            EXPECT_TRUE(o.x >= 172 && o.x <= width - 236);
            EXPECT_TRUE(o.y >= 240 && o.y <= 16 * height - 256);
        } else {
            EXPECT_TRUE(o.kind >= 9 && o.kind <= 16);
            EXPECT_TRUE(o.x >= -128 && o.x <= width + 128);
            EXPECT_TRUE(o.y >= -1280 && o.y <= 16 * height - 512);
        }
        EXPECT_TRUE(o.drift >= 0.3f && o.drift <= 1.0f);
    }
}

TEST_F(RulesTest, GameStartsWithTheBirdOnItsPerchAndTheStartValues) {
    // Leftovers are dirtied first so that SetUpGame is seen resetting them.
    state.bounces = 7;
    ScoreTotal = 55;
    SetUpGame(state, 2);
    EXPECT_EQ(ScoreTotal, 0);
    EXPECT_EQ(state.bird.x, 48);
    EXPECT_EQ(state.bird.y, 232);
    EXPECT_EQ(state.phase, gamephase::Ready);
    EXPECT_EQ(state.bounces, 1);
    EXPECT_EQ(state.notes, 1);
    EXPECT_EQ(state.slide, -32);
    EXPECT_TRUE(state.diveLatch);
    for (const Particle& p : state.particles) EXPECT_EQ(p.kind, kind::None);
}

// The latch from SetUpGame blocks a press until one frame reads the control up; each frame calls
// StepReady and then ReleaseDiveLatch with the same reading.
TEST_F(RulesTest, DiveWaitsUntilTheControlHasBeenReleased) {
    StepReady(state, true);
    ReleaseDiveLatch(state, true);
    EXPECT_EQ(state.phase, gamephase::Ready);
    StepReady(state, false);
    ReleaseDiveLatch(state, false);
    StepReady(state, true);
    EXPECT_EQ(state.phase, gamephase::Diving);
    EXPECT_EQ(state.bird.vy, -12);
    EXPECT_EQ(state.slide, 1);
}

TEST_F(RulesTest, PowerBarCyclesFromOneToTwentyFour) {
    for (int frame = 1; frame <= 24; ++frame) StepReady(state, false);
    EXPECT_EQ(state.power, 24);
    StepReady(state, false);
    EXPECT_EQ(state.power, 1);
}

// The dive press advances power once more, so power is set one below the case. After one plain
// dive frame vx is power + 4, capped at 18: 1 gives 5, 13 gives 17, and 14 and 24 give 18.
TEST_F(RulesTest, DivePowerGivesTheStartingSpeedClampedTo18) {
    const struct {
        int power;
        float vx;
    } cases[] = {{1, 5.0f}, {13, 17.0f}, {14, 18.0f}, {24, 18.0f}};
    for (const auto& c : cases) {
        SetUpGame(state, 0);
        // Cleared so that the press dives at once.
        state.diveLatch = false;
        state.power = c.power - 1;
        StepReady(state, true);
        StepDive(state, false, false);
        EXPECT_EQ(state.power, c.power);
        EXPECT_FLOAT_EQ(state.bird.vx, c.vx) << "power " << c.power;
    }
}

TEST_F(RulesTest, LeftWallArmsOnlyOnceTheBirdHasPassedX224) {
    // Starting left of 224 and moving left, the bird is never stopped.
    Dive(48, -5, 0);
    for (int frame = 0; frame < 20; ++frame) StepDive(state, true, false);
    EXPECT_LT(state.bird.x, 0) << "no wall yet: the bird leaves to the left";
    EXPECT_FALSE(state.leftWallArmed);

    // Passing 230 arms the wall; a move left past 224 then puts the bird at 224 with its speed
    // reversed, 10 becoming 9.
    Dive(230, 2, 0);
    StepDive(state, false, false);
    EXPECT_TRUE(state.leftWallArmed);
    state.bird.vx = -10;
    StepDive(state, false, false);
    EXPECT_EQ(state.bird.x, 224);
    EXPECT_FLOAT_EQ(state.bird.vx, 9);
}

TEST_F(RulesTest, RightWallThrowsTheBirdBack) {
    Dive(1280 - 230, 10, 0);
    StepDive(state, false, false);
    EXPECT_EQ(state.bird.x, 1280 - 224);
    EXPECT_FLOAT_EQ(state.bird.vx, -9);
}

TEST_F(RulesTest, SteeringTurnsTheBirdAndGravityPullsHarderAboveTheWorld) {
    Dive(600, 1.85f, 0);
    state.bird.angle = 359;
    // The angle may read 360 and 361; the next step subtracts 360, so 361 + 1 gives 2.
    StepDive(state, false, true);  // vx 2: the angle turns by 1 a frame and wraps past 360
    EXPECT_FLOAT_EQ(state.bird.vx, 2);
    EXPECT_EQ(state.bird.angle, 360);
    StepDive(state, false, false);
    EXPECT_EQ(state.bird.angle, 361);
    StepDive(state, false, false);
    EXPECT_EQ(state.bird.angle, 2);
    StepDive(state, true, false);  // vx 1.85: half of it truncates to no turn
    EXPECT_EQ(state.bird.angle, 2);
    state.bird.y = -2000;
    state.bird.vy = 0;
    StepDive(state, false, false);
    // Above the top of the world one frame adds 0.6 to vy.
    EXPECT_FLOAT_EQ(state.bird.vy, 0.6f);
}

// A hit at vy 12 sets vy to -48. The next frame moves y by -24 and brings vy up by 6, and the
// bouncer's kind is cleared so it cannot be hit again.
TEST_F(RulesTest, BouncerHitAtFullFallGivesMinus48ThenMinus42) {
    Dive(600, 0, 12);
    state.objects[50].x = 600;
    state.objects[50].y = state.bird.y;
    HitObject(state, 50);
    EXPECT_FLOAT_EQ(state.bird.vy, -48);
    const float y = state.bird.y;
    StepDive(state, false, false);
    EXPECT_FLOAT_EQ(state.bird.y, y - 24);
    EXPECT_FLOAT_EQ(state.bird.vy, -42);
    EXPECT_EQ(state.objects[50].kind, kind::None);
}

TEST_F(RulesTest, BouncerDeflectsByTheBirdsOffsetWithinEighteen) {
    const struct {
        float birdX, objectX, vx;
    } cases[] = {{632, 600, 0}, {652, 600, 10}, {800, 600, 18}, {400, 600, -18}};
    for (const auto& c : cases) {
        SetUpGame(state, 0);
        Dive(c.birdX, 5, 3);
        state.objects[55].x = c.objectX;
        HitObject(state, 55);
        EXPECT_FLOAT_EQ(state.bird.vx, c.vx) << c.birdX;
    }
}

TEST_F(RulesTest, NotesScoreTheirCountTimesTheBounces) {
    // Hits in order: object index, score after it.
    const struct {
        int object;
        int score;
    } hits[] = {{0, 2}, {1, 5}, {2, 9}, {50, 25}, {3, 35}, {51, 65}, {4, 83}};
    Dive(600, 0, 5);
    for (const auto& hit : hits) {
        HitObject(state, hit.object);
        EXPECT_EQ(ScoreTotal, hit.score) << "object " << hit.object;
    }
    EXPECT_EQ(state.notes, 6);
    EXPECT_EQ(state.bounces, 3);
}

TEST_F(RulesTest, ReachingTheFloorEndsTheDive) {
    Dive(600, 7, 12);
    // Two pixels above the floor with vy 12: the bird lands clamped to the floor, stopped, and the
    // game is over.
    state.bird.y = 16 * 960 - 2;
    StepDive(state, false, false);
    EXPECT_EQ(state.phase, gamephase::Over);
    EXPECT_EQ(state.bird.y, 16 * 960);
    EXPECT_EQ(state.bird.vx, 0);
    EXPECT_EQ(state.bird.vy, 0);
}

TEST_F(RulesTest, ResultScreenLasts281Frames) {
    state.phase = gamephase::Over;
    int frames = 0;
    // The count includes the call that sets endCode, so 281 calls are made in all.
    while (state.endCode == 0) {
        StepOver(state);
        ++frames;
    }
    EXPECT_EQ(frames, 281);
    EXPECT_EQ(state.endCode, 1);
}

// The first call eases scroll toward the target stored before, leaving 0, and then stores 710. The
// second covers a tenth of the 710 gap, giving 71.
TEST_F(RulesTest, CameraEasesTowardTheTargetOfThePreviousFrame) {
    state.bird.y = 1000;
    state.bird.vy = 10;
    MoveCamera(state);
    EXPECT_EQ(state.scroll, 0);
    EXPECT_EQ(state.cameraTarget, 1000 - (320 - 30));
    MoveCamera(state);
    EXPECT_FLOAT_EQ(state.scroll, 71);
}

// One note hit fills the top kParticlesPerHit slots; with a single free slot the next spawn takes
// it.
TEST_F(RulesTest, ParticlesFillTheHighestFreeSlotsAndStopWhenFull) {
    Dive(600, 0, 5);
    HitObject(state, 0);
    for (int p = 0; p < kParticleCount; ++p)
        EXPECT_EQ(state.particles[p].kind, p >= kParticleCount - kParticlesPerHit ? kind::Note : kind::None) << p;

    for (Particle& p : state.particles) p.kind = kind::Bouncer;
    state.particles[100].kind = kind::None;
    SpawnParticle(state, kind::Note, 0, 0);
    EXPECT_EQ(state.particles[100].kind, kind::Note);
    // A snapshot taken with every slot full, to show that a further spawn changes no slot.
    const GameState full = state;
    const int32_t generator = RandomState();
    SpawnParticle(state, kind::Note, 0, 0);
    EXPECT_EQ(RandomState(), generator) << "no slot, no draws";
    for (int p = 0; p < kParticleCount; ++p) EXPECT_EQ(state.particles[p].kind, full.particles[p].kind);
}

// 400 spawns at 500, 500: x within ±64 and life 400 to 600 for both kinds. Bouncer particles rise
// almost straight up, vy -16 to -6, while note particles scatter.
TEST_F(RulesTest, ParticleSpeedsDependOnTheirKind) {
    for (int i = 0; i < 200; ++i) {
        SpawnParticle(state, kind::Bouncer, 500, 500);
        SpawnParticle(state, kind::Note, 500, 500);
    }
    for (const Particle& p : state.particles) {
        EXPECT_TRUE(p.x >= 436 && p.x <= 564);
        EXPECT_TRUE(p.life >= 400 && p.life <= 600);
        if (p.kind == kind::Bouncer) {
            EXPECT_TRUE(std::fabs(p.vx) <= 0.3f && p.vy >= -16 && p.vy <= -6);
        } else {
            EXPECT_TRUE(std::fabs(p.vx) <= 8 && std::fabs(p.vy) <= 5);
        }
    }
}

// Life drops by 1.8 a step and vy gains 0.2 for notes and 0.05 for bouncers. At 6.5 the particle
// ages but neither moves nor falls; 3.5 would reach 1.7 but is zeroed instead and its kind
// cleared.
TEST_F(RulesTest, ParticleAgesMovesWhileAliveAndFalls) {
    const struct {
        int kind;
        float life, lifeAfter, vyAfter;
        bool moves;
    } cases[] = {
        {kind::Note, 100, 98.2f, 1.2f, true},
        {kind::Bouncer, 100, 98.2f, 1.05f, true},
        {kind::Note, 6.5f, 4.7f, 1.0f, false},  // alive but too faint to move or draw
        {kind::Note, 3.5f, 0, 1.0f, false},     // dies
    };
    for (const auto& c : cases) {
        Particle p;
        p.kind = c.kind;
        p.life = c.life;
        p.x = 10;
        p.vx = 2;
        p.vy = 1;
        EXPECT_EQ(StepParticle(p), c.moves);
        EXPECT_FLOAT_EQ(p.life, c.lifeAfter);
        EXPECT_FLOAT_EQ(p.vy, c.vyAfter);
        EXPECT_FLOAT_EQ(p.x, c.moves ? 12 : 10);
        EXPECT_EQ(p.kind, c.lifeAfter == 0 ? kind::None : c.kind);
    }
}

TEST_F(RulesTest, SceneryDriftsLeftAndWrapsAround) {
    // Both scenery objects reappear past the right edge, one at width + 200 and the other at width
    // + 300, while note 10 is left where it is.
    state.objects[65].x = -199.5f;
    state.objects[65].drift = 1;
    state.objects[300].x = -299;
    state.objects[300].drift = 1;
    state.objects[10].x = 500;
    DriftFarScenery(state);
    DriftNearScenery(state);
    EXPECT_EQ(state.objects[65].x, 1280 + 200);
    EXPECT_EQ(state.objects[300].x, 1280 + 300);
    EXPECT_EQ(state.objects[10].x, 500);
}

// Not a fixture test, so the table is filled here. The number shown is n - 1, and the phrase
// repeats every 50 notes, so notes 1 and 51 share one.
TEST(LoveNote, NumberOfNotesThenItsPhrase) {
    FillPhraseTable();
    EXPECT_EQ(LoveNote(1), "0: It Isn't You");
    EXPECT_EQ(LoveNote(27), "26: Stroke My Coat");
    EXPECT_EQ(LoveNote(51), "50: It Isn't You");
    EXPECT_EQ(PhraseTable[24], "That Tickles");
    EXPECT_EQ(PhraseTable[5], "Where's Your Leg");
}

}  // namespace
