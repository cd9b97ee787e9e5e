/*
 * Checks how labels measure and align their text, let touches through, and take their look from a
 * theme. The theme test installs a RecordingTheme with applyTheme, after which a change to a
 * label's style names sends the label through styleControl again. Parents own the controls added
 * to them, so the tests hold plain pointers.
 */
#include <gtest/gtest.h>

#include "engine/controls/Button.h"
#include "engine/controls/Label.h"
#include "engine/controls/Theme.h"
#include "tests/engine/controls/ControlTestKit.h"

namespace {

TEST(LabelTest, SizesToItsTextOrWrapsAndAlignsInAFixedWidth) {
    eng::Label label("AB CD");
    eng::TextFormat f;
    f.font = controltest::blockFont();
    f.size = 10;
    label.setTextFormat(f);
    EXPECT_FLOAT_EQ(label.width(), 5 * 7);
    EXPECT_FLOAT_EQ(label.height(), 12);
    label.setText("AB");
    EXPECT_FLOAT_EQ(label.width(), 14);  // follows its text

    // At 25 units a line has room for three 7-unit characters, so "AB CD" breaks at its space. The
    // widest line is then 14 units, which leaves 5.5 on its left when centred.
    f.wordWrap = true;
    f.align = eng::HAlign::Center;
    label.setTextFormat(f);
    label.setText("AB CD");
    label.setWidth(25);
    EXPECT_FLOAT_EQ(label.width(), 25);
    EXPECT_FLOAT_EQ(label.height(), 24);  // two lines
    EXPECT_FLOAT_EQ(label.textField().textBounds().x, (25 - 14) / 2.0f);

    label.setText("");
    EXPECT_FLOAT_EQ(label.height(), 0);
}

TEST(LabelTest, TouchesPassThroughToTheButtonBeneath) {
    eng::Stage stage{425, 320};
    controltest::TouchDriver touch{stage};
    auto* button = stage.addChild(std::make_unique<eng::Button>());
    button->setSize(70, 100);
    int presses = 0;
    button->addTriggeredListener([&presses](eng::Button&) { ++presses; });
    // Added after the button, so it lies above it where the tap at (30, 10) lands.
    auto* score = stage.addChild(std::make_unique<eng::Label>("1200"));
    score->setSize(70, 20);
    touch.tap(30, 10);
    EXPECT_EQ(presses, 1);
}

// Records the style names it is asked about and colours labels named "red".
class RecordingTheme : public eng::Theme {
  public:
    void styleControl(eng::Control& c) override {
        ++calls;
        if (auto* l = dynamic_cast<eng::Label*>(&c)) {
            // Starting from the label's own format keeps its font, size and alignment; the colour
            // alone changes.
            eng::TextFormat f = l->textFormat();
            // Without the name the default white is put back, which is what undoes the red after
            // removeStyleName.
            f.color = l->hasStyleName("red") ? eng::Color{255, 0, 0, 255} : eng::Color{};
            l->setTextFormat(f);
        }
    }
    int calls = 0;
};

TEST(ThemeTest, StyleNamesChooseTheLookAndApplyingRestylesTheTree) {
    eng::Sprite root;
    auto* early = root.addChild(std::make_unique<eng::Label>("x"));
    early->addStyleName("red");
    EXPECT_EQ(early->textFormat().color, (eng::Color{255, 255, 255, 255}));  // no theme yet

    auto theme = std::make_shared<RecordingTheme>();
    eng::applyTheme(theme, root);
    EXPECT_EQ(early->textFormat().color, (eng::Color{255, 0, 0, 255}));

    // This label is outside root's tree, so it is the added name that brings in the theme's
    // colour.
    eng::Label late("y");
    EXPECT_EQ(late.textFormat().color, (eng::Color{255, 255, 255, 255}));
    late.addStyleName("red");
    late.addStyleName("red");  // kept once
    EXPECT_EQ(late.styleNames().size(), 1u);
    EXPECT_EQ(late.textFormat().color, (eng::Color{255, 0, 0, 255}));
    late.removeStyleName("red");
    EXPECT_EQ(late.textFormat().color, (eng::Color{255, 255, 255, 255}));
}

}  // namespace
