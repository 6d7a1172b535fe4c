/*
 * Tests DrawBindingBox, which draws the 48-unit box for one ControlTable slot and, while
 * capturing, binds whatever control is pressed with the pointer over it. Each test opens a small
 * software display and loads the icon strip and font. It fakes keys, joystick buttons or axes
 * through the harness, then calls Draw(), which records exactly one DrawBindingBox call and sorts
 * the records into icon, glow alpha and name. Results are read from ControlTable[kSlot] for what
 * was captured and from the records for what was shown. The pointer starts inside the box, so
 * capture is possible unless a test moves it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/assets.h"
#include "display/binding_box.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "input/controls.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/testing/draw_recorder.h"
#include "platform/testing/harness.h"
#include "support/framework_fixture.h"

namespace {

namespace harness = platform::harness;
using platform::DrawKind;
using platform::DrawRecord;

constexpr int kX = 300, kY = 40;  // the box's top-left corner
constexpr int kSlot = 0;          // player 1, Up

// What one call of the box drew: its icon (the main draw, not the glow), the
// glow's alpha and the name.
struct BoxDraws {
    // Points into draws_, so it stays valid only until the next Draw() refills that vector.
    const DrawRecord* icon = nullptr;
    // -1 means no glow was recorded; the glow cases expect 0 or 1, so a missing glow fails either
    // way.
    float glowAlpha = -1;
    const DrawRecord* name = nullptr;
};

class BindingBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset both before and after each test so globals such as the pointer and ControlTable do
        // not carry over; tests that never call InitControls still expect slot 0 to start at
        // key::Up.
        testing_support::ResetFramework();
        ASSERT_TRUE(testing_support::OpenSmallSoftwareDisplay());
        const std::string common = std::string(HERON_DATA_DIR) + "/Common/";
        // The same sheet of 16x16 frames is loaded twice, once plain and once filtered; only the
        // crisp handle is asserted.
        iconsCrisp = platform::LoadImageStrip(common + "icons.png", 16, 16, 0, 64, platform::kImageMasked);
        iconsSmooth = platform::LoadImageStrip(common + "icons.png", 16, 16, 0, 64,
                                               platform::kImageMasked | platform::kImageFiltered);
        ASSERT_NE(iconsCrisp, 0);
        platform::SetFont(platform::LoadFont(common + "SVBasicManual.ttf", 16, 4));
        // A huge per-slot budget, so DrawImageBudgeted never drops the box's draws during a test.
        spriteBudget.fill(50000);
        PointInside();
    }
    void TearDown() override {
        platform::StopDrawRecording();
        platform::CloseDisplay();
        iconsCrisp = iconsSmooth = 0;
        testing_support::ResetFramework();
    }

    // 20 units in from the corner lies strictly inside the 48-unit box on both axes.
    void PointInside() { pointerX = kX + 20, pointerY = kY + 20; }
    void PointAway() { pointerX = 5, pointerY = 5; }

    // Records only this call: clear, start, draw, stop. The records are then copied into draws_ so
    // BoxDraws can point at them after recording ends.
    BoxDraws Draw(bool capturing = true) {
        platform::ClearRecordedDraws();
        platform::StartDrawRecording();
        DrawBindingBox(kSlot, kX, kY, capturing);
        platform::StopDrawRecording();
        draws_ = platform::RecordedDraws();
        BoxDraws box;
        // When several records match a kind, the last one wins. The glow is told apart from the
        // icon only by its additive light blend.
        for (const DrawRecord& d : draws_) {
            if (d.kind == DrawKind::Image && d.blend == platform::kBlendLight) box.glowAlpha = d.alpha;
            if (d.kind == DrawKind::Image && d.blend != platform::kBlendLight) box.icon = &d;
            if (d.kind == DrawKind::Text) box.name = &d;
        }
        return box;
    }

    std::vector<DrawRecord> draws_;
};

TEST_F(BindingBoxTest, ControlPressedOverTheBoxIsCaptured) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int joystickButton;  // -1: none
        int bound;
    };
    const Case cases[] = {
        {"a key above 8 binds", {key::W}, -1, key::W},
        {"Backspace unbinds", {key::Backspace}, -1, 0},
        {"Tab binds though it never reads pressed", {key::Tab}, -1, key::Tab},
        {"the sided Shift, never the combined code", {key::LeftShift}, -1, key::LeftShift},
        {"codes below 8 change nothing", {4}, -1, key::Up},
        {"nothing pressed changes nothing", {}, -1, key::Up},
        {"F11 held captures nothing", {key::F11, key::W}, -1, key::Up},
        {"F12 held captures nothing", {key::F12, key::W}, 0, key::Up},
        {"F9 held captures nothing", {key::F9, key::W}, -1, key::Up},
        {"F9 alone binds nothing", {key::F9}, -1, key::Up},
        {"Escape, the pause key, binds nothing", {key::Escape}, -1, key::Up},
        {"a key wins over a joystick control", {key::W}, 0, key::W},
        {"a joystick button binds", {}, 2, 332},
    };
    // Each case starts clean. Reset drops keys and buttons from the previous case, one fake
    // joystick is provided, and InitControls restores slot 0 to key::Up, which the cases with no
    // change expect.
    for (const Case& c : cases) {
        harness::Reset();
        harness::SetFakeJoysticks(1);
        InitControls();
        for (int k : c.keys) harness::SetKey(k, true);
        if (c.joystickButton >= 0) harness::SetJoystickButton(0, c.joystickButton, true);
        Draw();
        EXPECT_EQ(ControlTable[kSlot], c.bound) << c.what;
    }
}

// The first three points sit exactly on the left, right and bottom edges, which count as outside.
// The last point is inside, but capturing is off, as while the panel slides.
TEST_F(BindingBoxTest, NothingIsCapturedOutsideTheBoxOrWhileThePanelSlides) {
    harness::SetKey(key::W, true);
    const struct {
        int px, py;
        bool capturing;
    } cases[] = {{kX, kY + 20, true}, {kX + 48, kY + 20, true}, {kX + 20, kY + 48, true}, {kX + 20, kY + 20, false}};
    for (const auto& c : cases) {
        pointerX = c.px;
        pointerY = c.py;
        Draw(c.capturing);
        EXPECT_EQ(ControlTable[kSlot], key::Up) << c.px << "," << c.py;
    }
}

TEST_F(BindingBoxTest, WBindsAndShowsWAndBackspaceShowsTheUnboundMark) {
    harness::SetKey(key::W, true);
    BoxDraws box = Draw();
    ASSERT_NE(box.name, nullptr);
    EXPECT_EQ(box.name->text, "W");  // the name follows the change at once
    EXPECT_EQ(ControlTable[kSlot], key::W);
    // Released so the following Backspace draw does not also see W held.
    harness::SetKey(key::W, false);

    harness::SetKey(key::Backspace, true);
    Draw();
    // Released before the final draw so that draw only shows the result and captures nothing new.
    harness::SetKey(key::Backspace, false);
    box = Draw();
    EXPECT_EQ(ControlTable[kSlot], 0);
    ASSERT_NE(box.name, nullptr);
    EXPECT_EQ(box.name->text, "?!");
}

TEST_F(BindingBoxTest, JoystickAxisBindsAndShowsItsNameAtTheCorner) {
    harness::SetFakeJoysticks(1);
    InitControls();
    harness::SetJoystickAxis(0, platform::kAxisY, -0.35f);  // more than 0.3 below its rest
    BoxDraws box = Draw();
    EXPECT_EQ(ControlTable[kSlot], 300);
    ASSERT_NE(box.icon, nullptr);
    EXPECT_EQ(box.icon->frame, 3);  // the icon still shows the key it had at the start of the call
    // A second call is needed to see the axis binding in the icon, because the first call drew the
    // key it started with.
    box = Draw();
    ASSERT_NE(box.icon, nullptr);
    ASSERT_NE(box.name, nullptr);
    EXPECT_EQ(box.icon->frame, 9);
    EXPECT_EQ(box.name->text, "Y-");
    // Axis names are centred on the box's top-left corner, not its centre.
    EXPECT_FLOAT_EQ(box.name->x, float(kX - platform::TextWidth("Y-") / 2));
    EXPECT_FLOAT_EQ(box.name->y, float(kY - platform::TextHeight("Y-") / 2));
}

TEST_F(BindingBoxTest, EachKindOfBindingHasItsIconAndNamePlace) {
    PointAway();
    const struct {
        int code;
        int icon;  // -1: nothing drawn
        const char* name;
        bool centred;
    } cases[] = {
        {0, 3, "?!", true},    {key::W, 3, "W", true},   {9, 3, "Tab", true},  {300, 9, "Y-", false},
        {361, 9, "R+", false}, {320, 8, "Up", false},    {328, 8, "Down", false}, {333, 10, "3", true},
        {349, 10, "19", true}, {5, -1, "", true},        {8, -1, "", true},    {255, -1, "", true},
        {299, -1, "", true},   {315, -1, "", true},      {-4, -1, "", true},
    };
    // Bound codes fall into groups. Code 0 shows "?!" and keys show icon 3, both centred. The axis
    // codes 300 and 361 and the codes 320 and 328 use icons 9 and 8 with the name at the corner.
    // Button codes 333 and 349 use icon 10, centred. The other codes listed draw nothing at all.
    for (const auto& c : cases) {
        ControlTable[kSlot] = c.code;
        const BoxDraws box = Draw();
        if (c.icon < 0) {
            // With the pointer away and nothing held there is no glow either, so an empty record
            // list means the box drew nothing.
            EXPECT_TRUE(draws_.empty()) << c.code;
            continue;
        }
        ASSERT_NE(box.icon, nullptr) << c.code;
        ASSERT_NE(box.name, nullptr) << c.code;
        EXPECT_EQ(box.icon->frame, c.icon) << c.code;
        EXPECT_FLOAT_EQ(box.icon->x, kX + 24) << c.code;  // a 48-unit square drawn about its centre
        EXPECT_FLOAT_EQ(box.icon->scaleX, 3) << c.code;
        EXPECT_EQ(box.name->text, c.name) << c.code;
        EXPECT_FLOAT_EQ(box.name->scaleX, 1) << c.code;
        // For "W", centred means the text's centre lands at kX + 24 = 324 and kY + 24 = 64. A
        // corner name instead centres on 300, 40.
        const int at = c.centred ? 24 : 0;
        EXPECT_FLOAT_EQ(box.name->x, float(kX + at - platform::TextWidth(c.name) / 2)) << c.code;
        EXPECT_FLOAT_EQ(box.name->y, float(kY + at - platform::TextHeight(c.name) / 2)) << c.code;
    }
}

TEST_F(BindingBoxTest, LongNamesAreDrawnSmallerToStayInsideTheBox) {
    PointAway();
    // For each code, the width actually drawn is the text width times the name's scaleX. It must
    // fit the 48-unit box, and its centre must stay within one unit of kX + 24.
    for (int code : {34, 174, 145}) {  // Page Down, Volume Down, ScrollLock
        ControlTable[kSlot] = code;
        const BoxDraws box = Draw();
        ASSERT_NE(box.name, nullptr) << code;
        const float width = float(platform::TextWidth(box.name->text)) * box.name->scaleX;
        EXPECT_LE(width, 48) << code;
        EXPECT_NEAR(box.name->x + width / 2, kX + 24, 1) << code;  // still centred
    }
}

// The box lights when the pointer is over it while capturing, or whenever its bound control is
// held, whatever the pointer or capture state.
TEST_F(BindingBoxTest, BoxLightsWhileHoveredOrWhileItsControlIsDown) {
    const struct {
        bool inside, capturing, held;
        float glow;
    } cases[] = {
        {false, true, false, 0}, {false, true, true, 1}, {true, true, false, 1},
        {true, false, false, 0}, {false, false, true, 1},
    };
    // Binding Z makes holding Z the same as holding slot 0's control.
    ControlTable[kSlot] = key::Z;
    for (const auto& c : cases) {
        if (c.inside) PointInside(); else PointAway();
        harness::SetKey(key::Z, c.held);
        const BoxDraws box = Draw(c.capturing);
        EXPECT_EQ(box.glowAlpha, c.glow) << c.inside << c.capturing << c.held;
    }
}

}  // namespace
