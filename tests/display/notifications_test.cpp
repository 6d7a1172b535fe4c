// Notifications at the bottom left: on every window size, each box shows
// whole, above the one before it and inside the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/assets.h"
#include "display/display_state.h"
#include "display/notifications.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/testing/draw_recorder.h"
#include "scores/badges.h"
#include "support/framework_fixture.h"

namespace {

// Each case starts the platform and works in the game folder. TearDown stops recording, closes the
// display and returns to the base folder before the framework's own teardown, so a failed case
// leaves no recording or display open.
class NotificationsTest : public testing_support::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(platform::InitPlatform());
        platform::ChangeDir(gameFolder().string());
    }
    void TearDown() override {
        platform::StopDrawRecording();
        platform::CloseDisplay();
        platform::ChangeDir(base().string());
        FrameworkTest::TearDown();
    }
};

TEST_F(NotificationsTest, EveryBoxShowsWholeOnEveryWindowSize) {
    struct Case {
        int width, height, virtualWidth, virtualHeight;
    };
    // The larger text of the small windows is what used to run off the bottom.
    const Case cases[] = {
        {1024, 768, 1280, 960}, {800, 600, 1280, 960}, {512, 384, 1280, 960}, {1280, 720, 1600, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The drawing code reads these globals, not the display, so they must match the window and
        // units opened for the case. Assets are loaded again because each case opens a fresh
        // display.
        displayWidth = c.width;
        displayHeight = c.height;
        ASSERT_TRUE(platform::OpenDisplay(c.width, c.height, 0, 60));
        platform::SetVirtualResolution(c.virtualWidth, c.virtualHeight);
        virtualWidth = c.virtualWidth;
        virtualHeight = c.virtualHeight;
        LoadCommonAssets();
        // Badge 1 is named first so the box that comes from its award has text.
        badgeNames[1] = "Early Bird";
        AddNotification("Saved Screenshot", 1);
        AwardBadge(1);
        AddNotification("Saved Gif", 1);

        platform::ClearRecordedDraws();
        platform::StartDrawRecording();
        DrawNotifications();
        platform::StopDrawRecording();
        std::vector<platform::DrawRecord> boxes;
        for (const platform::DrawRecord& draw : platform::RecordedDraws())
            if (draw.kind == platform::DrawKind::Rect) boxes.push_back(draw);
        // Each notification draws exactly one rectangle, so the three boxes come in draw order.
        ASSERT_EQ(boxes.size(), 3u);
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GT(boxes[i].height, 0) << i;
            EXPECT_GE(boxes[i].y, 0) << i;
            EXPECT_LE(boxes[i].y + boxes[i].height, float(c.virtualHeight)) << i;
            EXPECT_LE(boxes[i].x + boxes[i].width, float(c.virtualWidth)) << i;
            if (i > 0) {
                // With y growing downward, each later box must end at or above the top of the one
                // drawn before it.
                EXPECT_LE(boxes[i].y + boxes[i].height, boxes[i - 1].y) << "box " << i << " covers the one below";
            }
        }
        // Cleared and closed so the next size starts with no notifications and can open its own
        // display.
        ResetNotifications();
        platform::CloseDisplay();
    }
}

}  // namespace
