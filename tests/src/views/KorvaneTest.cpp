/*
 * Checks that the theme gives controls the right pictures, fonts, colours and alignment. The
 * fixture loads the "ld" assets, builds the theme from them and makes it current before a test
 * creates any control. Tests then add style names, change states and compare the atlas region of
 * the shown skin with the region of the frame expected by name. The fallback test stands apart
 * from the fixture and installs a theme without any assets.
 */
#include "views/theme/Korvane.h"

#include <gtest/gtest.h>

#include "engine/controls/Alert.h"
#include "engine/controls/Label.h"
#include "engine/controls/TabBar.h"
#include "engine/controls/TextInput.h"
#include "engine/controls/ToggleButton.h"
#include "engine/display/ColorRect.h"
#include "engine/display/Scale9Image.h"
#include "tests/src/views/ThemeTestAssets.h"
#include "views/KVBaseView.h"

namespace {

using eng::ButtonState;

class KorvaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto loaded = themetest::loadThemeAssets("ld");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // null atlas.
        ASSERT_TRUE(loaded) << "data folder lacks the theme's files";
        assets = *loaded;
        theme = std::make_shared<Korvane>(assets);
        eng::Theme::setCurrent(theme);
    }
    // The frame of the borders atlas that a control shows now.
    const eng::Rect& shownRegion(eng::DisplayObject* skin) {
        // A skin of another kind, or a null one, records a failure and returns the empty
        // rectangle. That rectangle is static because the function returns a reference, which must
        // stay valid after the call.
        auto* nine = dynamic_cast<eng::Scale9Image*>(skin);
        EXPECT_NE(nine, nullptr);
        static eng::Rect none;
        return nine ? nine->texture()->region() : none;
    }
    eng::Rect frame(const std::string& name) {
        return assets.bordersAtlas->getTexture(name)->region();
    }

    ThemeAssets assets;
    std::shared_ptr<Korvane> theme;
};

TEST_F(KorvaneTest, ButtonFramesShowEveryState) {
    struct Case {
        const char* style;
        const char* prefix;
    };
    // The frame names are the prefix plus the state, as in "skin_big_yellow_border_hover", so one
    // loop covers both styles.
    for (const Case c : {Case{"big-yellow-border", "skin_big_yellow_border_"},
                         Case{"small-yellow-border", "skin_small_yellow_border_"}}) {
        eng::Button b("Play");
        b.addStyleName(c.style);
        b.setSize(120, 30);
        std::string p = c.prefix;
        for (auto [state, suffix] :
             {std::pair{ButtonState::Up, "up"}, std::pair{ButtonState::Hover, "hover"},
              std::pair{ButtonState::Down, "down"}}) {
            b.showState(state);
            EXPECT_EQ(shownRegion(b.currentSkin()), frame(p + suffix)) << c.style << suffix;
        }
        // The disabled picture is reached by disabling the button, not by showing a state.
        b.setEnabled(false);
        EXPECT_EQ(shownRegion(b.currentSkin()), frame(p + "disabled")) << c.style;
        // The skin must be stretched to the button's own width, not left at the size of its
        // picture.
        EXPECT_FLOAT_EQ(b.currentSkin()->width(), 120);
    }
}

TEST_F(KorvaneTest, TwoStateButtonsShowTheirSelection) {
    for (std::string style : {"small-toggle", "level-toggle"}) {
        eng::ToggleButton t("Sound FX");
        t.addStyleName(style);
        t.setSize(100, 25);
        // Both styles share the same suffixes and differ only in this prefix, for example
        // "skin_level_toggle_on".
        std::string p =
            "skin_" + std::string(style == "small-toggle" ? "small" : "level") + "_toggle_";
        EXPECT_EQ(shownRegion(t.currentSkin()), frame(p + "off"));
        // Hover and selection are independent: the sequence goes from off to off_hover, then
        // selecting while hovered gives on_hover, and leaving the hover gives on.
        t.showState(ButtonState::Hover);
        EXPECT_EQ(shownRegion(t.currentSkin()), frame(p + "off_hover"));
        t.setSelected(true);
        EXPECT_EQ(shownRegion(t.currentSkin()), frame(p + "on_hover"));
        t.showState(ButtonState::Up);
        EXPECT_EQ(shownRegion(t.currentSkin()), frame(p + "on"));
        // The label starts after the tick box.
        EXPECT_GT(t.padding().left, 10);
        EXPECT_EQ(t.labelFormat().align, eng::HAlign::Left);
    }
}

TEST_F(KorvaneTest, TextStylesChooseFontSizeAlignmentAndColour) {
    struct Case {
        std::vector<std::string> styles;
        bool display;
        eng::HAlign align;
        eng::Color color;
    };
    // Without an alignment style the text is left-aligned. The "body" and "right" styles give
    // cream text in the plain font unless a colour style replaces it, while the "bm-" and
    // "h3-white" styles give white text in the display font. "arial-big-center" is white too, but
    // uses the plain font.
    const Case cases[] = {
        {{"body"}, false, eng::HAlign::Left, Korvane::CREAM},
        {{"body", "red"}, false, eng::HAlign::Left, Korvane::RED},
        {{"body", "center"}, false, eng::HAlign::Center, Korvane::CREAM},
        {{"right"}, false, eng::HAlign::Right, Korvane::CREAM},
        {{"bm-big"}, true, eng::HAlign::Left, Korvane::WHITE},
        {{"bm-medium"}, true, eng::HAlign::Left, Korvane::WHITE},
        {{"bm-big-center"}, true, eng::HAlign::Center, Korvane::WHITE},
        {{"bm-medium-center"}, true, eng::HAlign::Center, Korvane::WHITE},
        {{"arial-big-center"}, false, eng::HAlign::Center, Korvane::WHITE},
        {{"h3-white"}, true, eng::HAlign::Left, Korvane::WHITE},
    };
    for (const Case& c : cases) {
        eng::Label l("Score: 1200");
        // The case's list is set as a whole, so no style from elsewhere mixes in.
        l.setStyleNames(c.styles);
        const eng::TextFormat& f = l.textFormat();
        EXPECT_EQ(f.font, c.display ? assets.displayFont : assets.plainFont) << c.styles[0];
        EXPECT_EQ(f.align, c.align) << c.styles[0];
        EXPECT_EQ(f.color, c.color) << c.styles[0];
        EXPECT_GT(l.width(), 20) << c.styles[0];  // drawn with a real font
    }
    // All "bm-" styles share one display font, larger for "big".
    EXPECT_GT(theme->textFormat({"bm-big"}).size, theme->textFormat({"bm-medium"}).size);
    // The promotion text wraps onto several lines inside its button.
    eng::Button ad("Try our other maths games, free on every tablet");
    ad.addStyleName("big-yellow-border");
    ad.addStyleName("mobile-ad");
    EXPECT_TRUE(ad.labelFormat().wordWrap);
}

TEST_F(KorvaneTest, InputAlertAndTabsAreThemed) {
    auto input = KVBaseView::createInputText(190);
    eng::DisplayObject* up = nullptr;
    // Hidden scale-9 children are passed over, and the last visible one is kept. If none is found
    // the pointer stays null, which the region check reports as a failure instead of crashing.
    for (auto* c : input->children())
        if (c->visible() && dynamic_cast<eng::Scale9Image*>(c))
            up = c;
    EXPECT_EQ(shownRegion(up), frame("skin_small_grey_border_up"));
    EXPECT_EQ(input->textFormat().font, assets.displayFont);

    eng::Alert alert("Are you sure you want to delete this game?", {"yes", "no"});
    // The alert's box is its first child, so it is drawn behind the message and the buttons.
    EXPECT_EQ(shownRegion(alert.getChildAt(0)), frame("skin_alert_box"));
    EXPECT_EQ(shownRegion(alert.buttons()[0]->currentSkin()), frame("skin_small_yellow_border_up"));
    // The box must leave room around the message.
    EXPECT_GT(alert.width(), alert.messageLabel().width());

    eng::TabBar bar;
    bar.setTabs({{"Tab 1", 1}, {"Tab 2", 2}});
    // With no selection made here, the first tab wears the big frame and the second the small one,
    // which is how the chosen tab stands out.
    EXPECT_EQ(shownRegion(bar.tabButtons()[0]->currentSkin()), frame("skin_big_yellow_border_up"));
    EXPECT_EQ(shownRegion(bar.tabButtons()[1]->currentSkin()),
              frame("skin_small_yellow_border_up"));
}

TEST(KorvaneFallbackTest, MissingPicturesAndFontsStillGiveUsableControls) {
    // Empty assets mean null atlases and fonts. A button must then get a plain coloured rectangle
    // as its skin, and a disabled one must still have some skin.
    eng::Theme::setCurrent(std::make_shared<Korvane>(ThemeAssets{}));
    eng::Button b("Play");
    b.addStyleName("big-yellow-border");
    b.setSize(120, 30);
    EXPECT_NE(dynamic_cast<eng::ColorRect*>(b.currentSkin()), nullptr);
    b.setEnabled(false);
    EXPECT_NE(b.currentSkin(), nullptr);
    eng::Label l("x");
    l.addStyleName("bm-big");
    // With no font nothing can be measured, so the width is 0 and creating the label still works.
    EXPECT_FLOAT_EQ(l.width(), 0);
}

}  // namespace
