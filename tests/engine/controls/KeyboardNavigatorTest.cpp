#include "engine/controls/KeyboardNavigator.h"

#include <gtest/gtest.h>

#include "engine/controls/Button.h"
#include "engine/platform/headless/HeadlessHost.h"

namespace {

// The stage these tests make their hosts with.
constexpr eng::StageSize STAGE{425, 320};

using eng::Button;

// Two buttons side by side on a bare stage.
class KeyboardNavigatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        left = host.stage().addChild(std::make_unique<Button>("left"));
        left->setSize(100, 40);
        left->setPosition(20, 100);
        right = host.stage().addChild(std::make_unique<Button>("right"));
        right->setSize(100, 40);
        right->setPosition(200, 100);
    }
    eng::HeadlessHost host{eng::HeadlessHost::Config{.stage = STAGE}};
    Button* left = nullptr;
    Button* right = nullptr;
};

}  // namespace

TEST_F(KeyboardNavigatorTest, ControlsNotSeenTakeNoFocus) {
    struct Case {
        const char* what;
        void (*hide)(Button&);
    };
    const Case cases[] = {
        {"hidden", [](Button& b) { b.setVisible(false); }},
        {"disabled", [](Button& b) { b.setEnabled(false); }},
        {"transparent", [](Button& b) { b.setAlpha(0); }},
        {"nearly transparent", [](Button& b) { b.setAlpha(0.01f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::KeyboardNavigator nav(host);
        // The button is shared by the cases, so the previous case's change is undone before the
        // next is applied.
        left->setVisible(true);
        left->setEnabled(true);
        left->setAlpha(1);
        c.hide(*left);
        std::vector<eng::DisplayObject*> list = nav.focusables();
        // Only the right button may remain; an alpha of 0.01 counts as unseen just like 0.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front(), right);
    }
}

TEST_F(KeyboardNavigatorTest, TheRingLeavesAControlThatGoesAwayByItself) {
    eng::KeyboardNavigator nav(host);
    nav.focus(left);
    ASSERT_TRUE(nav.ringShown());
    // Hidden from outside (no key, no touch): by the next frame the ring is on what is shown.
    left->setAlpha(0);
    host.step(1);
    EXPECT_EQ(nav.focused(), right);
    // Where the focus may not move on, the ring goes.
    nav.setMoveOnWhenGone([] { return false; });
    right->setVisible(false);
    host.step(1);
    EXPECT_FALSE(nav.ringShown());
    // The ring's node stays on the stage and is only made invisible.
    eng::DisplayObject* ring = host.stage().getChildByName("keyboard_focus");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->visible());
}
