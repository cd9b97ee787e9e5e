// A finger near a small button (on nothing else that listens) takes the button; the mouse,
// a listening node under the finger and a covering node keep their own hits.
#include <gtest/gtest.h>

#include "engine/controls/Button.h"
#include "engine/display/ColorRect.h"
#include "tests/engine/controls/ControlTestKit.h"

namespace {

using eng::Button;

// The stage at its own size: a window pixel is a stage unit; a finger's area is 44 of them.
class FingerAreaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage.setMinTouchSize(44);
        upper = add("upper", 100, 100);
        lower = add("lower", 100, 124);  // 10 units below the upper one
    }
    Button* add(const char* name, float x, float y) {
        Button* b = stage.addChild(std::make_unique<Button>(name));
        b->setPosition(x, y);
        b->setSize(60, 14);
        b->addTriggeredListener([this, name](Button&) { pressed += name; });
        return b;
    }
    eng::Stage stage{425, 320};
    controltest::TouchDriver touch{stage};
    Button* upper = nullptr;
    Button* lower = nullptr;
    std::string pressed;
};

TEST_F(FingerAreaTest, AFingerNearAButtonTakesTheNearestOne) {
    struct Case {
        const char* name;
        eng::Point at;
        const char* expected;
    };
    const Case cases[] = {
        {"on the button", {130, 107}, "upper"},
        {"above it, within half a finger", {130, 84}, "upper"},
        {"left of it", {80, 107}, "upper"},
        {"between the two, nearer the upper", {130, 118}, "upper"},
        {"between the two, nearer the lower", {130, 122}, "lower"},
        {"below the lower one", {130, 150}, "lower"},
        {"more than half a finger away", {130, 70}, ""},
        {"far away", {300, 300}, ""},
    };
    for (const Case& c : cases) {
        pressed.clear();
        touch.tap(c.at.x, c.at.y);
        EXPECT_EQ(pressed, c.expected) << c.name;
    }
}

TEST_F(FingerAreaTest, TheMouseAndAStageWithoutFingerSizeHitOnlyTheButtonItself) {
    stage.processTouch(0, eng::TouchPhase::Began, {130, 90});
    stage.processTouch(0, eng::TouchPhase::Ended, {130, 90});
    EXPECT_EQ(pressed, "") << "the mouse";
    stage.setMinTouchSize(0);
    touch.tap(130, 90);
    EXPECT_EQ(pressed, "") << "no finger size";
    touch.tap(130, 107);
    EXPECT_EQ(pressed, "upper");
}

TEST_F(FingerAreaTest, AListeningOrCoveringNodeKeepsItsTouch) {
    // A play area that takes touches itself (as the mine does) right beside the button.
    auto area = std::make_unique<eng::ColorRect>(100, 40);
    area->setPosition(100, 60);
    int areaTouches = 0;
    area->addTouchListener([&](eng::TouchEvent&) { ++areaTouches; });
    stage.addChild(std::move(area));
    touch.tap(130, 95);
    EXPECT_EQ(pressed, "");
    EXPECT_EQ(areaTouches, 2);  // began and ended
    // A panel over the lower button: a finger on the panel reaches only what is not covered.
    auto panel = std::make_unique<eng::ColorRect>(200, 60);
    panel->setPosition(90, 122);
    stage.addChild(std::move(panel));
    touch.tap(130, 150);
    EXPECT_EQ(pressed, "");
    touch.tap(130, 123);
    EXPECT_EQ(pressed, "upper");
}

TEST_F(FingerAreaTest, ReleasedWithinTheAreaTriggersReleasedBeyondDoesNot) {
    touch.down(130, 90);
    touch.up(132, 88);
    EXPECT_EQ(pressed, "upper");
    pressed.clear();
    touch.down(130, 90);
    touch.up(130, 40);
    EXPECT_EQ(pressed, "");
}

}  // namespace
