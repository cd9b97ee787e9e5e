/*
 * Drives Button and ToggleButton with made-up touches and checks when they trigger, which state
 * and skin they show and what size they take. In the fixture tests a TouchDriver feeds points to
 * the stage, the stage passes them to the button, and a listener counts the triggers. Each test
 * gets its own stage and button, so nothing carries over between tests. The size test needs no
 * stage, and the toggle test builds its own.
 */
#include "engine/controls/Button.h"

#include <gtest/gtest.h>

#include "engine/controls/ToggleButton.h"
#include "engine/display/ColorRect.h"
#include "tests/engine/controls/ControlTestKit.h"

namespace {

using eng::Button;
using eng::ButtonState;

class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The stage owns the button; the fixture keeps only a plain pointer, which is dead once
        // the child is removed. The button covers x 100 to 180 and y 100 to 130.
        button = stage.addChild(std::make_unique<Button>("Go"));
        button->setPosition(100, 100);
        button->setSize(80, 30);
        button->addTriggeredListener([this](Button&) { ++triggered; });
    }
    eng::Stage stage{425, 320};
    controltest::TouchDriver touch{stage};
    Button* button = nullptr;
    int triggered = 0;
};

// One press as three points in stage units, with the number of triggers it should cause.
struct PressCase {
    const char* name;
    eng::Point down, move, up;
    int expected;
};

TEST_F(ButtonTest, TriggersOnlyWhenTouchBeganAndEndedInside) {
    const PressCase cases[] = {
        {"inside, released inside", {110, 110}, {150, 120}, {170, 125}, 1},
        {"released outside", {110, 110}, {300, 300}, {300, 300}, 0},
        {"dragged out and back in", {110, 110}, {10, 10}, {120, 115}, 1},
        {"began outside", {10, 10}, {120, 115}, {120, 115}, 0},
        {"just past the right edge", {110, 110}, {180, 110}, {180.5f, 110}, 0},
    };
    for (const auto& c : cases) {
        // The cases share one button, so the count starts again each time; the check for Up at the
        // end shows that no press leaks into the next case.
        triggered = 0;
        touch.down(c.down.x, c.down.y);
        touch.move(c.move.x, c.move.y);
        touch.up(c.up.x, c.up.y);
        EXPECT_EQ(triggered, c.expected) << c.name;
        EXPECT_EQ(button->state(), ButtonState::Up) << c.name;
    }
}

TEST_F(ButtonTest, StatesFollowTheTouchAndShowTheirSkins) {
    // The red value serves as the skin's number, so shown() can tell which picture is current.
    auto skin = [](uint8_t r) {
        return std::make_unique<eng::ColorRect>(10, 10, eng::Color{r, 0, 0, 255});
    };
    button->setSkin(ButtonState::Up, skin(1));
    button->setSkin(ButtonState::Hover, skin(2));
    button->setSkin(ButtonState::Down, skin(3));
    button->setSkin(ButtonState::Disabled, skin(4));
    auto shown = [this] { return static_cast<eng::ColorRect*>(button->currentSkin())->color().r; };
    EXPECT_EQ(shown(), 1);
    touch.hover(120, 110);
    EXPECT_EQ(button->state(), ButtonState::Hover);
    EXPECT_EQ(shown(), 2);
    // Pointer 0 is the one hover() uses, so hovering and pressing here come from the same mouse;
    // the driver's default for presses is 1.
    touch.down(120, 110, 0);
    EXPECT_EQ(shown(), 3);
    // Dragging off shows Up but does not end the press: coming back with the pointer still held
    // gives Down again.
    touch.move(5, 5, 0);
    EXPECT_EQ(button->state(), ButtonState::Up);
    touch.move(120, 110, 0);
    EXPECT_EQ(button->state(), ButtonState::Down);
    touch.up(120, 110, 0);
    // After a release the state is Up even though the pointer is still over the button; Hover
    // returns with the next hover event.
    EXPECT_EQ(button->state(), ButtonState::Up);
    touch.hover(121, 110);  // the mouse moves on over it
    EXPECT_EQ(button->state(), ButtonState::Hover);
    touch.hover(5, 5);
    EXPECT_EQ(button->state(), ButtonState::Up);
    button->setEnabled(false);
    EXPECT_EQ(shown(), 4);
    // Skins are stretched to the button; only the shown one is visible.
    EXPECT_FLOAT_EQ(button->currentSkin()->width(), 80);
    // Counts only ColorRect children, as the button may hold other visible children that are not
    // skins.
    int visible = 0;
    for (auto* c : button->children())
        visible += c->visible() && dynamic_cast<eng::ColorRect*>(c) ? 1 : 0;
    EXPECT_EQ(visible, 1);
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouchesUntilEnabledAgain) {
    button->setEnabled(false);
    touch.tap(120, 110);
    touch.hover(120, 110);
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(button->state(), ButtonState::Disabled);
    // Disabling in the middle of a press cancels it.
    button->setEnabled(true);
    // Enabling again before the release must not revive the press; only a new tap, beginning to
    // end, triggers.
    touch.down(120, 110);
    button->setEnabled(false);
    button->setEnabled(true);
    touch.up(120, 110);
    EXPECT_EQ(triggered, 0);
    touch.tap(120, 110);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, HiddenButtonIsNotTriggeredByAReleaseOverItsOldPlace) {
    touch.down(120, 110);
    button->setVisible(false);
    touch.up(120, 110);
    EXPECT_EQ(triggered, 0);
}

TEST_F(ButtonTest, ListenerMayDestroyTheButton) {
    int after = 0;
    // Listeners run in the order added: the fixture's counter, this one, then the one raising
    // after. Removing the button destroys it during the call, so the round must stop here without
    // touching it, leaving triggered at 1 and after at 0.
    button->addTriggeredListener([this](Button& b) { stage.removeChild(&b); });
    button->addTriggeredListener([&after](Button&) { ++after; });
    touch.tap(120, 110);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(stage.numChildren(), 0);
}

TEST(ButtonSize, IconButtonTakesItsUpPictureSizeAndTextButtonItsLabel) {
    Button icon;
    icon.setSkin(ButtonState::Up, std::make_unique<eng::ColorRect>(33, 21));
    // The larger hover picture must not change the size, or the button would grow under the mouse.
    icon.setSkin(ButtonState::Hover, std::make_unique<eng::ColorRect>(40, 30));
    EXPECT_FLOAT_EQ(icon.width(), 33);
    EXPECT_FLOAT_EQ(icon.height(), 21);

    Button text("ABC");
    eng::TextFormat f;
    f.font = controltest::blockFont();
    f.size = 10;
    text.setLabelFormat(f);
    text.setPadding({5, 2, 5, 2});
    // Three characters advance 7 units each, plus 5 + 5 of padding: 31. The height is one line of
    // 12 plus 2 + 2: 16.
    EXPECT_FLOAT_EQ(text.width(), 3 * 7 + 10);
    EXPECT_FLOAT_EQ(text.height(), 12 + 4);
}

TEST(ToggleButtonTest, PressFlipsSelectionAndTellsChangeListeners) {
    eng::Stage stage{425, 320};
    controltest::TouchDriver touch{stage};
    auto* toggle = stage.addChild(std::make_unique<eng::ToggleButton>("Music"));
    toggle->setSize(100, 25);
    toggle->setSkin(ButtonState::Up,
                    std::make_unique<eng::ColorRect>(1, 1, eng::Color{1, 0, 0, 255}));
    // The final true stores this picture for the selected state, so red 9 means selected and red 1
    // not.
    toggle->setSkin(ButtonState::Up,
                    std::make_unique<eng::ColorRect>(1, 1, eng::Color{9, 0, 0, 255}), true);
    std::vector<bool> changes;
    toggle->addChangeListener([&changes](Button& b) { changes.push_back(b.isSelected()); });
    auto shown = [toggle] {
        return static_cast<eng::ColorRect*>(toggle->currentSkin())->color().r;
    };

    touch.tap(10, 10);
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(shown(), 9);
    touch.down(10, 10);
    EXPECT_EQ(shown(), 9);  // the selected down state falls back to the selected up picture
    touch.up(300, 300);
    EXPECT_TRUE(toggle->isSelected());  // released outside: no flip
    touch.tap(10, 10);
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(shown(), 1);
    toggle->setSelected(false);  // no change, no call
    toggle->setSelected(true);
    // The two taps give true and false, and the last setSelected gives true. The press released
    // outside and the setSelected(false) that changed nothing add no entry.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));

    // A plain button becomes two-state on request.
    Button plain;
    EXPECT_FALSE(plain.isToggle());
    // trigger() needs no touch or stage; it flips the selection only once the button is a toggle.
    plain.trigger();
    EXPECT_FALSE(plain.isSelected());
    plain.setIsToggle(true);
    plain.trigger();
    EXPECT_TRUE(plain.isSelected());
}

}  // namespace
