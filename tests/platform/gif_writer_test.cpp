// Animated GIFs written frame by frame: what a viewer shows of them, and the
// failures that must leave no file behind.
#include "platform/gif_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/gif_reader.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChannelDistance;
using testing_support::ShownGif;

constexpr int kWidth = 96, kHeight = 64;

// A picture like the game's: a smooth vertical gradient (more colours than a
// palette holds) with a flat red square at (squareX, 20).
std::vector<uint32_t> Scene(int squareX) {
    std::vector<uint32_t> argb(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool square = x >= squareX && x < squareX + 12 && y >= 20 && y < 32;
            const uint32_t sky = uint32_t(20 + y * 2) << 16 | uint32_t(60 + x) << 8 | uint32_t(120 + y + x / 2);
            argb[size_t(y) * kWidth + size_t(x)] = 0xFF000000u | (square ? 0xE02010u : sky);
        }
    }
    return argb;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

class GifWriterTest : public testing::Test {
protected:
    testing_support::TempFolder folder;
};

TEST_F(GifWriterTest, ViewerShowsFramesWithDelaysLoopAndFaithfulColours) {
    struct Frame {
        int squareX;
        int delay;
    };
    // The third frame repeats the second: it only lengthens the second's delay.
    const Frame frames[] = {{4, 5}, {30, 5}, {30, 5}, {60, 7}};
    platform::GifWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open("clip.gif", error)) << error;
    std::vector<std::vector<uint32_t>> sources;
    for (const Frame& f : frames) {
        sources.push_back(Scene(f.squareX));
        // Alpha from the back buffer plays no part.
        sources.back()[0] &= 0x00FFFFFFu;
        ASSERT_TRUE(writer.AddFrame(sources.back().data(), kWidth, kHeight, f.delay, error)) << error;
    }
    EXPECT_EQ(writer.FrameCount(), 3);
    ASSERT_TRUE(writer.Close(error)) << error;
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"clip.gif"});

    ShownGif gif;
    ASSERT_TRUE(testing_support::ReadShownGif("clip.gif", gif, error)) << error;
    EXPECT_EQ(gif.width, kWidth);
    EXPECT_EQ(gif.height, kHeight);
    EXPECT_EQ(gif.loopCount, 0);
    EXPECT_EQ(gif.delays, (std::vector<int>{5, 10, 7}));
    ASSERT_EQ(gif.shown.size(), 3u);
    const size_t sourceOf[3] = {0, 1, 3};
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<uint32_t>& source = sources[sourceOf[i]];
        long long totalDistance = 0;
        int worst = 0;
        for (size_t p = 0; p < source.size(); ++p) {
            const int distance = ChannelDistance(gif.shown[i][p], source[p]);
            totalDistance += distance;
            worst = std::max(worst, distance);
        }
        // A gradient of thousands of colours in 128: off by a few steps on average.
        EXPECT_LE(double(totalDistance) / double(source.size()), 5.0) << "frame " << i;
        EXPECT_LE(worst, 24) << "frame " << i;
        // The flat square keeps its exact colour.
        EXPECT_LE(ChannelDistance(gif.shown[i][size_t(25) * kWidth + size_t(frames[sourceOf[i]].squareX + 5)],
                                  0xE02010u),
                  2)
            << "frame " << i;
    }
    // Later frames store only the rectangle the square left and reached.
    EXPECT_EQ(gif.storedPixels[0], kWidth * kHeight);
    EXPECT_EQ(gif.storedPixels[1], (30 + 12 - 4) * 12);
    EXPECT_EQ(gif.storedPixels[2], (60 + 12 - 30) * 12);
}

// Writes the pictures, each shown for its delay, and reads the file back.
ShownGif WriteAndRead(const std::vector<std::vector<uint32_t>>& pictures, int width, int height,
                      const std::vector<int>& delays) {
    platform::GifWriter writer;
    std::string error;
    EXPECT_TRUE(writer.Open("clip.gif", error)) << error;
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_TRUE(writer.AddFrame(pictures[i].data(), width, height, delays[i], error)) << error;
    EXPECT_TRUE(writer.Close(error)) << error;
    ShownGif gif;
    EXPECT_TRUE(testing_support::ReadShownGif("clip.gif", gif, error)) << error;
    return gif;
}

double MeanDistance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    long long total = 0;
    for (size_t p = 0; p < a.size(); ++p) total += ChannelDistance(a[p], b[p]);
    return double(total) / double(a.size());
}

TEST_F(GifWriterTest, PicturesOfFewColoursComeBackExactly) {
    constexpr int kW = 320, kH = 240;
    struct Case {
        const char* name;
        uint32_t (*pixel)(int x, int y);
    };
    const Case cases[] = {
        {"one colour", [](int, int) { return 0xFF123456u; }},
        {"white and black stripes", [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; }},
        // Noise fills the compressor's table many times over.
        {"noise of 120 colours",
         [](int x, int y) {
             const uint32_t n = uint32_t(x * 7919 + y * 104729) * 2654435761u >> 24;
             return 0xFF000000u | (n % 120) * 0x010507u;
         }},
        // The compressor's full table, kept while it serves the four-colour
        // rows, stops serving the rows of many colours and starts afresh.
        {"noise of 4 colours, then of 120",
         [](int x, int y) {
             const uint32_t n = uint32_t(x * 7919 + y * 104729) * 2654435761u >> 24;
             return 0xFF000000u | (n % (y < 120 ? 4 : 120)) * 0x010507u;
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> picture(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) picture[size_t(y) * kW + size_t(x)] = c.pixel(x, y);
        const ShownGif gif = WriteAndRead({picture}, kW, kH, {5});
        ASSERT_EQ(gif.shown.size(), 1u) << c.name;
        EXPECT_EQ(gif.shown[0], picture) << c.name;
    }
}

TEST_F(GifWriterTest, OnePaletteServesTheClipAndStillPixelsKeepTheirColour) {
    // The square moves; from the fifth frame a green field no earlier frame
    // had comes in at the bottom, so the palette takes new colours.
    std::vector<std::vector<uint32_t>> pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.push_back(Scene(4 + 6 * i));
        for (int y = 50; i >= 5 && y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pictures.back()[size_t(y) * kWidth + size_t(x)] = 0xFF00A000u + uint32_t(x) * 0x000100u;
    }
    const ShownGif gif = WriteAndRead(pictures, kWidth, kHeight, std::vector<int>(pictures.size(), 5));
    ASSERT_EQ(gif.shown.size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        // The frame that brings the field may carry a table of its own; the
        // palette has its colours from then on.
        if (i != 5) {
            EXPECT_FALSE(gif.localPalettes[i]) << "frame " << i;
        }
        EXPECT_LE(MeanDistance(gif.shown[i], pictures[i]), 4.0) << "frame " << i;
        // A sky pixel the square never reaches shows the same colour throughout.
        EXPECT_EQ(gif.shown[i][size_t(5) * kWidth + 90], gif.shown[0][size_t(5) * kWidth + 90]) << "frame " << i;
    }
}

TEST_F(GifWriterTest, AClipThatOutgrowsItsPaletteStaysFaithful) {
    // Two gradients whose colours drift a little every frame: over the clip
    // far more colours than a palette holds, a few new ones at a time.
    constexpr int kW = 64, kH = 48, kFrames = 240;
    std::vector<std::vector<uint32_t>> pictures;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint32_t> picture(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const uint32_t step = uint32_t(y / 2);
                picture[size_t(y) * kW + size_t(x)] =
                    x < kW / 2 ? 0xFF000000u | (uint32_t(f) % 256) << 16 | step * 8 << 8 | 40u
                               : 0xFF000000u | (200u - step * 6) << 16 | 30u << 8 | (uint32_t(f * 3 / 4) % 256);
            }
        }
        pictures.push_back(picture);
    }
    const ShownGif gif = WriteAndRead(pictures, kW, kH, std::vector<int>(kFrames, 5));
    ASSERT_EQ(gif.shown.size(), size_t(kFrames));
    bool ownTables = false;
    for (size_t i = 0; i < gif.shown.size(); ++i) {
        ownTables = ownTables || gif.localPalettes[i];
        // Within what the palette tolerates before it takes new colours.
        EXPECT_LE(MeanDistance(gif.shown[i], pictures[i]), 9.0) << "frame " << i;
    }
    EXPECT_TRUE(ownTables) << "entries were given to new colours";
}

TEST_F(GifWriterTest, AClipThatMovesToANewPlaceGetsAPaletteForIt) {
    // A blue place of smooth gradients, then from frame 6 a red and green
    // one, a square moving over both: the new place's colours are nowhere
    // near the first palette, which is full.
    constexpr int kW = 64, kH = 48, kFrames = 16, kMoved = 6;
    std::vector<std::vector<uint32_t>> pictures;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint32_t> picture(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool square = x >= 2 + 3 * f && x < 10 + 3 * f && y >= 20 && y < 28;
                const uint32_t place = f < kMoved ? uint32_t(x) << 16 | uint32_t(y * 2) << 8 | uint32_t(120 + x + y)
                                                  : uint32_t(150 + x + y) << 16 | uint32_t(100 + x * 2) << 8 | uint32_t(y);
                picture[size_t(y) * kW + size_t(x)] = 0xFF000000u | (square ? 0xF0F0F0u : place);
            }
        }
        pictures.push_back(picture);
    }
    const ShownGif gif = WriteAndRead(pictures, kW, kH, std::vector<int>(kFrames, 5));
    ASSERT_EQ(gif.shown.size(), size_t(kFrames));
    for (size_t i = 0; i < gif.shown.size(); ++i) {
        // A few steps: the palette's and the compressor's latitude; a palette
        // left from the old place would be tens of steps off.
        EXPECT_LE(MeanDistance(gif.shown[i], pictures[i]), 3.5) << "frame " << i;
        // After the move, a corner the square never reaches keeps its colour.
        if (i > size_t(kMoved)) {
            EXPECT_EQ(gif.shown[i][size_t(kH - 1) * kW + 3], gif.shown[kMoved][size_t(kH - 1) * kW + 3]) << "frame " << i;
        }
    }
}

TEST_F(GifWriterTest, EveryPixelStaysNearItsTrueColour) {
    // The writer may leave a pixel as the viewer shows it, or give it an
    // entry near its colour, but never further than 10 steps of a channel:
    // a colour that drifts a step a frame is redrawn before it strays, and a
    // sprite, even one only a little darker than the sea, leaves nothing
    // behind where it was.
    constexpr int kW = 80, kH = 48, kFrames = 60, kMostSteps = 10;
    struct Case {
        const char* name;
        uint32_t (*pixel)(int x, int y, int frame);
    };
    const Case cases[] = {
        {"a sea that brightens a step a frame",
         [](int x, int y, int f) {
             return uint32_t(20 + f) << 16 | uint32_t(40 + y + f) << 8 | uint32_t(100 + x / 2 + f);
         }},
        {"a faint shadow crossing a still sea",
         [](int x, int y, int f) {
             const bool shadow = x >= f && x < f + 16 && y >= 16 && y < 32;
             return uint32_t(20) << 16 | uint32_t(40 + y - (shadow ? 14 : 0)) << 8 | uint32_t(100 + x / 2);
         }},
        {"a bright sprite crossing a scrolling wave",
         [](int x, int y, int f) {
             const bool sprite = x >= f && x < f + 10 && y >= 20 && y < 30;
             const int wave = ((y + f) / 3 + x / 6) % 4;
             return sprite ? 0xF0C020u : uint32_t(30 + wave * 9) << 16 | uint32_t(60 + wave * 7) << 8 | uint32_t(140 - wave * 5);
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<uint32_t>> pictures;
        for (int f = 0; f < kFrames; ++f) {
            std::vector<uint32_t> picture(size_t(kW) * kH);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) picture[size_t(y) * kW + size_t(x)] = 0xFF000000u | c.pixel(x, y, f);
            pictures.push_back(picture);
        }
        const ShownGif gif = WriteAndRead(pictures, kW, kH, std::vector<int>(kFrames, 5));
        ASSERT_EQ(gif.shown.size(), size_t(kFrames)) << c.name;
        int worst = 0, worstFrame = 0;
        for (size_t i = 0; i < gif.shown.size(); ++i) {
            for (size_t p = 0; p < pictures[i].size(); ++p) {
                const int distance = ChannelDistance(gif.shown[i][p], pictures[i][p]);
                if (distance > worst) {
                    worst = distance;
                    worstFrame = int(i);
                }
            }
        }
        EXPECT_LE(worst, kMostSteps) << c.name << ", frame " << worstFrame;
    }
}

TEST_F(GifWriterTest, ShortDelaysAddUpToTheClipsRealLength) {
    // Browsers slow frames under 2 hundredths down; such a frame gives way
    // to the next, which takes its time.
    struct Case {
        std::vector<int> given, shown;
    };
    const Case cases[] = {
        {{1, 1, 1, 1, 1, 1}, {2, 2, 2}},
        {{3, 1, 1, 3}, {3, 2, 3}},
        {{0, 0, 0, 4}, {4}},
        {{5, 1}, {5, 2}},  // the last frame still shows long enough to be seen
    };
    for (const Case& c : cases) {
        std::vector<std::vector<uint32_t>> pictures;
        for (size_t i = 0; i < c.given.size(); ++i) pictures.push_back(Scene(int(i) * 10));
        const ShownGif gif = WriteAndRead(pictures, kWidth, kHeight, c.given);
        EXPECT_EQ(gif.delays, c.shown);
    }
}

TEST_F(GifWriterTest, FailuresSayWhyAndLeaveNoFile) {
    const std::vector<uint32_t> picture = Scene(10);
    std::string error;
    struct Case {
        const char* name;
        bool (*run)(platform::GifWriter& writer, const std::vector<uint32_t>& picture, std::string& error);
    };
    const Case cases[] = {
        {"missing folder",
         [](platform::GifWriter& w, const std::vector<uint32_t>&, std::string& e) {
             return w.Open("no such folder/clip.gif", e);
         }},
        {"folder in the file's place",
         [](platform::GifWriter& w, const std::vector<uint32_t>&, std::string& e) {
             fs::create_directory("taken.gif.tmp");
             const bool opened = w.Open("taken.gif", e);
             fs::remove("taken.gif.tmp");
             return opened;
         }},
        {"no frames",
         [](platform::GifWriter& w, const std::vector<uint32_t>&, std::string& e) {
             return w.Open("clip.gif", e) && w.Close(e);
         }},
        {"frame of another size",
         [](platform::GifWriter& w, const std::vector<uint32_t>& p, std::string& e) {
             return w.Open("clip.gif", e) && w.AddFrame(p.data(), kWidth, kHeight, 5, e) &&
                    w.AddFrame(p.data(), kWidth / 2, kHeight, 5, e);
         }},
        {"frame of no pixels",
         [](platform::GifWriter& w, const std::vector<uint32_t>& p, std::string& e) {
             return w.Open("clip.gif", e) && w.AddFrame(p.data(), 0, kHeight, 5, e);
         }},
        {"frame before opening",
         [](platform::GifWriter& w, const std::vector<uint32_t>& p, std::string& e) {
             return w.AddFrame(p.data(), kWidth, kHeight, 5, e);
         }},
    };
    for (const Case& c : cases) {
        error.clear();
        {
            platform::GifWriter writer;
            EXPECT_FALSE(c.run(writer, picture, error)) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
        }  // a writer dropped unclosed abandons its file
        EXPECT_TRUE(FilesIn(folder.path()).empty()) << c.name;
    }
}

TEST_F(GifWriterTest, AbandonedWriterLeavesOldFileAlone) {
    const std::vector<uint32_t> picture = Scene(10);
    std::string error;
    platform::GifWriter first;
    ASSERT_TRUE(first.Open("clip.gif", error) && first.AddFrame(picture.data(), kWidth, kHeight, 5, error) &&
                first.Close(error))
        << error;
    const auto size = fs::file_size("clip.gif");

    platform::GifWriter second;
    ASSERT_TRUE(second.Open("clip.gif", error));
    const std::vector<uint32_t> other = Scene(50);
    ASSERT_TRUE(second.AddFrame(other.data(), kWidth, kHeight, 5, error));
    ASSERT_TRUE(second.AddFrame(picture.data(), kWidth, kHeight, 5, error));
    second.Abandon();
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"clip.gif"});
    EXPECT_EQ(fs::file_size("clip.gif"), size);
}

}  // namespace
