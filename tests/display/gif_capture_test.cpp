// GIFs of what was on screen: F9 saves the last 8 seconds beside the
// screenshots from a thread of its own, a still screen is kept without being
// drawn again, and a whole run streams to a GIF file.
#include "display/gif_capture.h"

#include <filesystem>
#include <future>
#include <map>
#include <numeric>

#include "display/screenshot.h"
#include "frame_fixture.h"
#include "platform/key_codes.h"
#include "support/gif_reader.h"

namespace {

namespace fs = std::filesystem;
namespace harness = platform::harness;
using testing_support::ChannelDistance;

// The colour frame n fills the screen with: no two frames of a test alike.
uint32_t ColourOfFrame(int n) { return 0xFF000000u | uint32_t(n * 7 % 256) << 16 | uint32_t(n / 37 * 40 % 256) << 8 | 90u; }

class GifCaptureTest : public FrameScreenTest {
protected:
    void SetUp() override {
        FrameScreenTest::SetUp();
        harness::SetFixedDateTime({2012, 12, 9, 18, 35, 1});
        gifName = DatedShotName("Gif", ".gif");
    }

    // Draws frame n's picture and ends the frame (15 ms on the manual clock).
    void PlayFrame(int n) { PlayColour(ColourOfFrame(n)); }

    void PlayColour(uint32_t colour) {
        platform::ClearBackBuffer();
        platform::SetBlend(platform::kBlendSolid);
        platform::SetColour(int(colour >> 16 & 255), int(colour >> 8 & 255), int(colour & 255));
        platform::DrawRect(0, 0, 1280, 960);
        FinishFrame(0);
    }

    void PressF9AndWait(int frameNumber) {
        harness::SetKey(key::F9, true);
        PlayFrame(frameNumber);
        harness::SetKey(key::F9, false);
        WaitForGifSaving();
    }

    // Every file under the temporary folder with its size.
    std::map<std::string, uintmax_t> Files() const {
        std::map<std::string, uintmax_t> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder_.path()))
            if (entry.is_regular_file()) files[entry.path().lexically_relative(folder_.path()).string()] = entry.file_size();
        return files;
    }

    std::string gifName;
};

TEST_F(GifCaptureTest, F9SavesTheLastEightSecondsBesideTheScreenshots) {
    ASSERT_NE(gifName.find("(Gif_09 Dec 2012_183501).gif"), std::string::npos);
    // Ten seconds of 15 ms frames; every third one is kept, 45 ms apart.
    constexpr int kFrames = 667;
    for (int n = 0; n < kFrames; ++n) PlayFrame(n);
    std::map<std::string, uintmax_t> before = Files();
    PressF9AndWait(kFrames);

    std::map<std::string, uintmax_t> after = Files();
    ASSERT_EQ(after.count(gifName), 1u);
    after.erase(gifName);
    EXPECT_EQ(after, before);  // nothing else written, nothing left aside
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.back().txt, "Saved Gif");

    testing_support::ShownGif gif;
    std::string error;
    ASSERT_TRUE(testing_support::ReadShownGif((folder_.path() / gifName).string(), gif, error)) << error;
    EXPECT_EQ(gif.width, 160);
    EXPECT_EQ(gif.height, 120);
    EXPECT_EQ(gif.loopCount, 0);
    // Kept frames no more than 8 s (8000 / 45 intervals) older than the newest.
    constexpr int kKept = 8000 / 45 + 1;
    ASSERT_EQ(int(gif.shown.size()), kKept);
    // The delays follow the clock: 177 intervals of 45 ms, rounded as a whole.
    EXPECT_EQ(std::accumulate(gif.delays.begin(), gif.delays.end() - 1, 0), (177 * 45 + 5) / 10);
    // Frame n of the game was kept when n % 3 == 0; the last kept before F9 is the GIF's last.
    const int lastKept = (kFrames - 1) / 3 * 3;
    for (int i : {0, kKept / 2, kKept - 1}) {
        const int n = lastKept - 3 * (kKept - 1 - i);
        EXPECT_LE(ChannelDistance(gif.shown[size_t(i)][size_t(60) * 160 + 80], ColourOfFrame(n)), 2) << "frame " << i;
    }
}

// In a browser a kept frame comes a few presents after it was asked for.
// Each frame of the GIF must still show the frame that was asked for, with
// the time it was asked at, and none may be lost while one is on its way.
TEST_F(GifCaptureTest, FramesThatComeLateKeepTheirOwnPictureAndTime) {
    struct Late {
        ~Late() { platform::seams::lateReadPresents = 0; }
    } late;
    // Presents a read takes to come, and the presents between kept frames:
    // the next frame is asked as soon as the last has come.
    const struct {
        int late, apart;
    } cases[] = {{2, 3}, {4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.late);
        ResetGifCapture();
        platform::seams::lateReadPresents = c.late;
        constexpr int kFrames = 400;
        for (int n = 0; n < kFrames; ++n) PlayFrame(n);
        PressF9AndWait(kFrames);

        testing_support::ShownGif gif;
        std::string error;
        ASSERT_TRUE(testing_support::ReadShownGif((folder_.path() / gifName).string(), gif, error)) << error;
        ASSERT_GE(gif.shown.size(), size_t(kFrames / (c.apart + 1)));
        // Which frame of the game each GIF frame shows: the nearest colour
        // among the few frames after the last one's (the GIF's colours may
        // stray a few steps, and frames 36 apart differ by only 4 in red).
        std::vector<int> played;
        for (const std::vector<uint32_t>& shown : gif.shown) {
            const uint32_t pixel = shown[size_t(60) * 160 + 80];
            const int from = played.empty() ? 0 : played.back() + 1;
            const int to = played.empty() ? kFrames : played.back() + 8;
            int match = from;
            for (int n = from + 1; n < to; ++n)
                if (ChannelDistance(pixel, ColourOfFrame(n)) < ChannelDistance(pixel, ColourOfFrame(match))) match = n;
            ASSERT_LE(ChannelDistance(pixel, ColourOfFrame(match)), 6) << "frame " << played.size();
            played.push_back(match);
        }
        int elapsed = 0;
        for (size_t i = 0; i + 1 < played.size(); ++i) {
            EXPECT_EQ(played[i + 1] - played[i], c.apart) << i;
            // Each delay is the time between the frames shown, 15 ms a frame.
            elapsed += gif.delays[i];
            EXPECT_NEAR(elapsed * 10, (played[i + 1] - played[0]) * 15, 5) << i;
        }
        EXPECT_GE(played.back(), kFrames - 2 * c.apart);
    }
}

TEST_F(GifCaptureTest, AFrameExactlyEightSecondsOlderThanTheNewestIsKeptAndTheLastLastsAsLongAsTheOthers) {
    const struct {
        int played;
        size_t kept;
    } cases[] = {{400, 8000 / 80 + 1}, {4, 2}};
    for (const auto& c : cases) {
        ResetGifCapture();
        // Kept frames 80 ms apart: two frames of 15 ms, then one that waits
        // 49 ms before its end and 1 ms in it.
        for (int n = 0; n < c.played; ++n) {
            if (n % 3 == 2) harness::AdvanceClock(49);
            PlayFrame(n);
        }
        PressF9AndWait(c.played);
        testing_support::ShownGif gif;
        std::string error;
        ASSERT_TRUE(testing_support::ReadShownGif((folder_.path() / gifName).string(), gif, error)) << error;
        EXPECT_EQ(gif.delays, std::vector<int>(c.kept, 8)) << c.played << " frames played";
    }
}

// A save that still reads its frames when the ring has moved on past them
// all: the frames stay the save's, so the GIF shows the seconds before F9.
TEST_F(GifCaptureTest, FramesASaveStillReadsAreNotReusedByTheRing) {
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    HoldGifSavesWith([gate] { gate.wait(); });
    struct Release {
        std::promise<void>& open;
        bool done = false;
        void operator()() {
            if (!done) open.set_value();
            done = true;
        }
        ~Release() { (*this)(); }  // a failed assertion must not leave the save held
    } release{open};

    constexpr int kBefore = 300, kAfter = 600;  // 4.5 s, then 9 s
    for (int n = 0; n < kBefore; ++n) PlayFrame(n);
    harness::SetKey(key::F9, true);
    PlayFrame(kBefore);
    harness::SetKey(key::F9, false);
    // Nine seconds of white while the save is held: the ring is filled anew.
    for (int n = 0; n < kAfter; ++n) PlayColour(0xFFFFFFFF);
    release();
    WaitForGifSaving();

    testing_support::ShownGif gif;
    std::string error;
    ASSERT_TRUE(testing_support::ReadShownGif((folder_.path() / gifName).string(), gif, error)) << error;
    ASSERT_EQ(gif.shown.size(), size_t(kBefore / 3)) << "every third frame of 4.5 s";
    const int lastKept = (kBefore - 1) / 3 * 3;
    for (size_t i = 0; i < gif.shown.size(); ++i) {
        const int n = lastKept - 3 * int(gif.shown.size() - 1 - i);
        // A hundred colours in one palette: a few channel steps off at most.
        EXPECT_LE(ChannelDistance(gif.shown[i][size_t(60) * 160 + 80], ColourOfFrame(n)), 6) << "frame " << i;
    }
}

TEST_F(GifCaptureTest, StillScreenIsKeptWithoutBeingDrawnAgain) {
    const uint64_t notDrawnBefore = harness::CountRendererShortcuts().framesNotDrawnAgain;
    // One frame of picture 1 (kept), then picture 0 still: it is drawn once
    // when it comes and once more when it is first kept, and never again.
    PlayFrame(1);
    for (int n = 1; n < 30; ++n) PlayFrame(0);
    EXPECT_EQ(harness::CountRendererShortcuts().framesNotDrawnAgain - notDrawnBefore, 27u);
    EXPECT_EQ(RecentGifFrames(), 10);

    PressF9AndWait(0);
    testing_support::ShownGif gif;
    std::string error;
    ASSERT_TRUE(testing_support::ReadShownGif((folder_.path() / gifName).string(), gif, error)) << error;
    // Nine kept copies of the still picture become one frame that lasts them
    // all: eight intervals of 45 ms and the last copy's own 5 cs.
    ASSERT_EQ(gif.shown.size(), 2u);
    EXPECT_EQ(gif.delays, (std::vector<int>{5, 36 + 5}));
    EXPECT_LE(ChannelDistance(gif.shown[0][0], ColourOfFrame(1)), 2);
    EXPECT_LE(ChannelDistance(gif.shown[1][0], ColourOfFrame(0)), 2);
}

TEST_F(GifCaptureTest, APauseIsLeftOutOfTheClip) {
    for (int n = 0; n < 60; ++n) PlayFrame(n);
    // Escape in a game opens the pause menu; 300 of its frames (4.5 s) later Escape closes it.
    pauseState = kPauseAvailable;
    int menuFrames = 0;
    harness::SetIdleHook([] { harness::SetKey(key::Escape, false); });
    harness::SetFrameHook([&menuFrames](long long) {
        if (pauseState == kPauseRunning && ++menuFrames == 300) harness::SetKey(key::Escape, true);
    });
    harness::SetKey(key::Escape, true);
    PlayFrame(60);
    harness::SetFrameHook(nullptr);
    harness::SetIdleHook(nullptr);
    ASSERT_EQ(menuFrames, 300);
    for (int n = 61; n < 120; ++n) PlayFrame(n);
    PressF9AndWait(120);

    testing_support::ShownGif gif;
    std::string error;
    ASSERT_TRUE(testing_support::ReadShownGif((folder_.path() / gifName).string(), gif, error)) << error;
    // Every third frame of the game from the first, each shown as long as it
    // was played (the 4.5 s pause did not push the first out); of the menu
    // only the picture it left behind in the frame it opened in, as a short still.
    ASSERT_EQ(gif.shown.size(), 40u);
    for (size_t i = 0; i < gif.shown.size(); ++i) {
        if (i != 60 / 3) {
            EXPECT_LE(ChannelDistance(gif.shown[i][size_t(60) * 160 + 80], ColourOfFrame(int(3 * i))), 2) << "frame " << i;
        }
        EXPECT_LE(gif.delays[i], 5) << "frame " << i;
    }
}

TEST_F(GifCaptureTest, RingTakesItsMemoryAtItsFirstFrame) {
    // The program's memory stays flat while the ring fills (a soak checks
    // that the live heap does not grow once the program has warmed up).
    for (int n = 0; n < 5; ++n) PlayFrame(n);
    ASSERT_EQ(RecentGifFrames(), 2);
    const long long before = platform::MemoryInUse();
    for (int n = 5; n < 600; ++n) PlayFrame(n);
    EXPECT_GT(RecentGifFrames(), 150);
    EXPECT_LT(platform::MemoryInUse() - before, 2ll << 20);
}

TEST_F(GifCaptureTest, FailedOrEmptySaveWritesNothing) {
    struct Case {
        const char* name;
        int frames;
        bool nameTaken;  // a folder of the GIF's name is in the way
        size_t notificationsAfter;
    };
    const Case cases[] = {{"no frames yet", 0, false, 0}, {"name taken", 12, true, 1}};
    for (const Case& c : cases) {
        for (int n = 0; n < c.frames; ++n) PlayFrame(n);
        if (c.nameTaken) fs::create_directory(folder_.path() / gifName);
        const std::map<std::string, uintmax_t> before = Files();
        notifications.clear();
        PressF9AndWait(c.frames);
        EXPECT_EQ(Files(), before) << c.name;
        ASSERT_EQ(notifications.size(), c.notificationsAfter) << c.name;
        if (c.notificationsAfter > 0) {
            EXPECT_EQ(notifications.back().txt, "Gif Not Saved") << c.name;
        }
        EXPECT_EQ(fs::is_directory(folder_.path() / gifName), c.nameTaken) << c.name;
    }
}

TEST_F(GifCaptureTest, WholeRunStreamsToAFileAtItsOwnSpeed) {
    std::string error;
    ASSERT_TRUE(StartGifFile((folder_.path() / "run.gif").string(), error)) << error;
    for (int n = 0; n < 30; ++n) PlayFrame(n);
    ASSERT_TRUE(FinishGifFile(error)) << error;
    EXPECT_EQ(RecentGifFrames(), 0);  // the ring stays empty meanwhile

    testing_support::ShownGif gif;
    ASSERT_TRUE(testing_support::ReadShownGif((folder_.path() / "run.gif").string(), gif, error)) << error;
    ASSERT_EQ(gif.shown.size(), 10u);
    EXPECT_EQ(gif.delays, std::vector<int>(10, 5));
    for (size_t i = 0; i < 10; ++i)
        EXPECT_LE(ChannelDistance(gif.shown[i][0], ColourOfFrame(int(3 * i))), 2) << "frame " << i;

    EXPECT_FALSE(FinishGifFile(error));  // nothing open any more
    EXPECT_FALSE(StartGifFile((folder_.path() / "no folder" / "run.gif").string(), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
