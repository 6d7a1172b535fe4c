#pragma once
// Two pictures of the same screen drawn two ways, compared the way a player
// would judge them: away from the edges of what is drawn they must be the
// same, and at the edges (where a pixel's neighbours differ, so sampling a
// pixel further along changes it) only a little different.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace graphics_test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// The whole back buffer as it stands.
inline Picture GrabScreen(int width, int height) {
    Picture picture{width, height, {}};
    const platform::Handle pixmap = platform::GrabPixmap(0, 0, width, height);
    EXPECT_NE(pixmap, 0);
    picture.rgb.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.rgb[size_t(y) * size_t(width) + size_t(x)] = platform::ReadPixel(pixmap, x, y) & 0xFFFFFFu;
    }
    platform::FreePixmap(pixmap);
    return picture;
}

inline int ChannelDifference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// True where any pixel next to (x, y) differs from it.
inline bool AtAnEdge(const Picture& p, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
            if (p.At(nx, ny) != p.At(x, y)) return true;
        }
    }
    return false;
}

struct PictureDifference {
    int worstAwayFromEdges = 0;  // largest channel difference where neither picture has an edge
    int worstAtEdges = 0;
    int overEight = 0;  // pixels whose difference passes 8 levels in some channel
    int overFortyEight = 0;
    int drawn = 0;      // pixels that are not black in the first picture
    int firstX = -1, firstY = -1;  // where the worst difference away from edges lies
};

inline PictureDifference Compare(const Picture& before, const Picture& after) {
    PictureDifference d;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            if (before.At(x, y) != 0) ++d.drawn;
            const int difference = ChannelDifference(before.At(x, y), after.At(x, y));
            if (difference > 8) ++d.overEight;
            if (difference > 48) ++d.overFortyEight;
            if (difference == 0) continue;
            if (AtAnEdge(before, x, y) || AtAnEdge(after, x, y)) {
                d.worstAtEdges = std::max(d.worstAtEdges, difference);
            } else if (difference > d.worstAwayFromEdges) {
                d.worstAwayFromEdges = difference;
                d.firstX = x, d.firstY = y;
            }
        }
    }
    return d;
}

inline int DrawnPixels(const Picture& p) {
    int drawn = 0;
    for (uint32_t pixel : p.rgb) drawn += pixel != 0 ? 1 : 0;
    return drawn;
}

// Saves both pictures side by side as one PNG (before on the left).
inline void SaveSideBySide(const Picture& before, const Picture& after, const std::string& path) {
    const platform::Handle pixmap = platform::GrabPixmap(0, 0, before.width * 2, before.height);
    ASSERT_NE(pixmap, 0);
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            platform::WritePixel(pixmap, x, y, 0xFF000000u | before.At(x, y));
            platform::WritePixel(pixmap, before.width + x, y, 0xFF000000u | after.At(x, y));
        }
    }
    EXPECT_TRUE(platform::SavePixmapPng(pixmap, path, 6));
    platform::FreePixmap(pixmap);
}

}  // namespace graphics_test
