/*
 * Checks the view factories for images, movie clips, stretchable frames, buttons, inputs and form
 * messages, along with a few small helpers. Tests in the fixture run at a texture factor of 4.76,
 * so a region 476 pixels wide must come out 100 units wide. The atlases are built in memory over a
 * picture nobody draws into, because sizes, regions and style names are compared, not pixels. The
 * helper tests at the end do without the fixture and its factor.
 */
#include "views/KVBaseView.h"

#include <gtest/gtest.h>

#include "engine/display/Image.h"
#include "engine/display/Scale9Image.h"
#include "func/ImageMakers.h"
#include "general/Settings.h"
#include "ui/DataButton.h"

namespace {

// An atlas of pixel scale 1 with regions named as the tests need.
std::shared_ptr<eng::TextureAtlas> atlasWith(
    const std::vector<std::pair<std::string, eng::Rect>>& regions) {
    // The image only has to be large enough to contain the regions named by the tests: the
    // furthest right ends at 420 + 209 = 629, the lowest at 210 + 40 = 250.
    auto img = std::make_shared<const eng::PixelImage>(1024, 256);
    auto atlas = std::make_shared<eng::TextureAtlas>(img, "<TextureAtlas/>", 1.0f);
    for (const auto& [name, r] : regions)
        atlas->addRegion(name, r);
    return atlas;
}

class KVBaseViewTest : public ::testing::Test {
  protected:
    // The factor is global state, so it is set before each test and put back to 1 afterwards; left
    // at 4.76 it would change the sizes seen by later tests in the same process.
    void SetUp() override { Settings::setTexturesScaleFactor(4.76); }
    void TearDown() override { Settings::setTexturesScaleFactor(1); }
    // Built together with the fixture object, so before SetUp sets the factor; the factories
    // themselves run in the test bodies, when the factor is in place.
    std::unique_ptr<KVBaseView> view = BaseView::create<KVBaseView>();
};

TEST_F(KVBaseViewTest, ImagesHaveTheirLogicalSizeInTheHighSet) {
    auto atlas = atlasWith({{"wide", {0, 0, 476, 238}}});
    auto image = createImage(atlas->getTexture("wide"));
    EXPECT_FLOAT_EQ(image->width(), 100);
    EXPECT_FLOAT_EQ(image->height(), 50);
    EXPECT_FLOAT_EQ(image->scaleX(), 1 / 4.76f);

    auto clip = createMovieclip(atlas->getTextures("wide"));
    EXPECT_FLOAT_EQ(clip->width(), 100);

    // The rectangle is in texture pixels, not logical units: a 4-unit border becomes 19.04 pixels
    // and the 6-unit middle 28.56.
    EXPECT_EQ(createBorderScale9Rect(), (eng::Rect{4 * 4.76f, 4 * 4.76f, 6 * 4.76f, 6 * 4.76f}));
    auto frame = createScale9Image(atlas->getTexture("wide"), createBorderScale9Rect());
    frame->setSize(300, 200);  // corners keep their 4-unit logical size when stretched
    EXPECT_FLOAT_EQ(frame->width(), 300);
    EXPECT_FLOAT_EQ(frame->textureScale(), 1 / 4.76f);
}

TEST_F(KVBaseViewTest, IconButtonTriesThePngFormFirstThenFrameNumbers) {
    // "star" exists in both name forms, and its numbered region is deliberately only 20 pixels
    // wide. If the numbered form won, the button would be about 4.2 units wide instead of 143 /
    // 4.76, about 30.
    auto atlas = atlasWith({
        {"play_btn0000", {0, 0, 209, 209}},
        {"play_btn0001", {210, 0, 209, 209}},
        {"play_btn0002", {420, 0, 209, 209}},
        {"star.png", {0, 210, 143, 40}},
        {"star_hl.png", {150, 210, 143, 40}},
        {"star_dn.png", {300, 210, 143, 40}},
        {"star0000", {450, 210, 20, 20}},
    });
    struct Case {
        const char* name;
        float width;
        eng::Rect up, hover, down;
    };
    // In the numbered form 0000 is up, 0001 hover and 0002 down; in the png form the plain name is
    // up, _hl hover and _dn down.
    const Case cases[] = {
        {"play_btn", 209 / 4.76f, {0, 0, 209, 209}, {210, 0, 209, 209}, {420, 0, 209, 209}},
        {"star", 143 / 4.76f, {0, 210, 143, 40}, {150, 210, 143, 40}, {300, 210, 143, 40}},
    };
    for (const Case& c : cases) {
        auto button = view->createIconButton(c.name, atlas);
        EXPECT_FLOAT_EQ(button->width(), c.width) << c.name;
        // showState has to run before currentSkin is read, since it selects the skin. The cast
        // relies on the skins being eng::Image objects; the region then tells which atlas entry
        // was picked.
        auto region = [&button](eng::ButtonState s) {
            button->showState(s);
            return static_cast<eng::Image*>(button->currentSkin())->texture()->region();
        };
        EXPECT_EQ(region(eng::ButtonState::Up), c.up) << c.name;
        EXPECT_EQ(region(eng::ButtonState::Hover), c.hover) << c.name;
        EXPECT_EQ(region(eng::ButtonState::Down), c.down) << c.name;
        EXPECT_EQ(button->label(), "");
    }
    // The given atlas is the default for later calls.
    view->setButtonsAtlas(atlas);
    EXPECT_FLOAT_EQ(view->createIconButton("play_btn")->height(), 209 / 4.76f);
    // A name found in neither form still yields a button, of zero width, rather than null.
    EXPECT_EQ(view->createIconButton("nothing")->width(), 0);
}

TEST_F(KVBaseViewTest, FactoriesGiveTheirStyleNamesAndSizes) {
    auto big = KVBaseView::createBigButton("Add Player", 100);
    EXPECT_EQ(big->styleNames(), (std::vector<std::string>{"big-yellow-border", "h3-white"}));
    EXPECT_EQ(big->label(), "Add Player");
    // The width passed in is already in logical units, so the factor of 4.76 must not touch it.
    EXPECT_FLOAT_EQ(big->width(), 100);
    EXPECT_FLOAT_EQ(big->height(), 30);

    auto input = KVBaseView::createInputText(190);
    EXPECT_EQ(input->styleNames(), (std::vector<std::string>{"small-grey-border", "h3-white"}));
    EXPECT_FLOAT_EQ(input->width(), 190);
    EXPECT_FLOAT_EQ(input->padding().left, 3);
    EXPECT_FLOAT_EQ(input->padding().bottom, 3);
}

TEST_F(KVBaseViewTest, FormErrorMessageStyles) {
    struct Case {
        float width;
        const char* align;
        const char* colour;
        std::vector<std::string> styles;
    };
    const Case cases[] = {
        {0, "left", "red", {"body", "red"}},
        {0, "center", "red", {"body", "red"}},  // no width: no alignment style
        {200, "left", "red", {"body", "red", "left"}},
        {150, "center", "green", {"body", "green", "center"}},
    };
    for (const Case& c : cases) {
        auto label =
            KVBaseView::createFormErrorMessage("Name already used", c.width, c.align, c.colour);
        EXPECT_EQ(label->styleNames(), c.styles) << c.width << c.align;
        EXPECT_EQ(label->text(), "Name already used");
        // Width 0 stands for "not given": the label must then have no explicit width at all, which
        // is different from an explicit width of 0.
        if (c.width > 0)
            EXPECT_FLOAT_EQ(label->width(), c.width);
        else
            EXPECT_FALSE(label->explicitWidth().has_value());
    }
}

TEST(ViewKitHelpersTest, EnterInTheInputPressesTheFormsMainButton) {
    auto input = KVBaseView::createInputText(190);
    auto add = KVBaseView::createBigButton("Add Player", 100);
    int presses = 0;
    add->addTriggeredListener([&presses](eng::Button&) { ++presses; });
    KVBaseView::submitOnEnter(*input, *add);
    input->keyPressed(eng::Key::Enter, {});
    EXPECT_EQ(presses, 1);
    // Enter must respect the disabled state just as a press would, so the count stays at 1.
    add->setEnabled(false);
    input->keyPressed(eng::Key::Enter, {});
    EXPECT_EQ(presses, 1);
    // The input outlives the button here, so whatever submitOnEnter left on the input must cope
    // with its target being destroyed; a bare reference would dangle.
    add.reset();
    input->keyPressed(eng::Key::Enter, {});  // the button is gone: nothing happens
}

TEST(ViewKitHelpersTest, ChildrenCloneAndDataButton) {
    eng::Sprite holder;
    auto* a = holder.addChild(std::make_unique<eng::Sprite>());
    auto* b = holder.addChild(std::make_unique<eng::Sprite>());
    EXPECT_EQ(getChildren(&holder), (std::vector<eng::DisplayObject*>{a, b}));
    // An object that is no container and a null pointer both give an empty list, so callers can
    // loop over the result without checking first.
    eng::Image leaf(nullptr);
    EXPECT_TRUE(getChildren(&leaf).empty());
    EXPECT_TRUE(getChildren(nullptr).empty());

    std::vector<int> ids{5, 2};
    std::vector<int> copy = clone(ids);
    // Emptying the source before comparing proves that the copy has its own elements.
    ids.clear();
    EXPECT_EQ(copy, (std::vector<int>{5, 2}));

    DataButton button("Year 2");
    button.setData(2);
    // any_cast throws unless the stored type is exactly int, so this checks the type as well as
    // the value.
    EXPECT_EQ(std::any_cast<int>(button.data()), 2);
    button.setData(-1);
    EXPECT_EQ(std::any_cast<int>(button.data()), -1);
}

}  // namespace
