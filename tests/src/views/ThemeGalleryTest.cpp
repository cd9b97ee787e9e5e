/*
 * Draws the gallery of themed controls with the software renderer, once per resolution set, and
 * saves each sheet as a PNG for people to look at. The pixel checks afterwards are coarse: they
 * catch button states that look the same and a heading that was not drawn, not finer faults of
 * appearance.
 */
#include "tests/src/views/theme/ThemeGallery.h"

#include <gtest/gtest.h>

#include "engine/controls/FocusManager.h"
#include "engine/display/Stage.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SoftwareRenderer.h"
#include "general/Settings.h"
#include "tests/src/views/ThemeTestAssets.h"

namespace {

// resId picks the data files and names the output picture; factor is the number of pixels per
// logical unit.
struct SetCase {
    const char* resId;
    double factor;
};

// Renders the review sheet of the theme at a resolution set into
// <build>/gallery/korvane_<set>.png.
class ThemeGalleryTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(ThemeGalleryTest, EveryControlInEveryStateRendersReadably) {
    const SetCase set = GetParam();
    auto assets = themetest::loadThemeAssets(set.resId);
    ASSERT_TRUE(assets) << "data folder " << SHARDMINE_ASSETS_DIR << " lacks the theme's files";
    Settings::setTexturesScaleFactor(set.factor);
    auto theme = std::make_shared<Korvane>(*assets);
    eng::Theme::setCurrent(theme);
    auto bg = themetest::readPicture(std::string(SHARDMINE_ASSETS_DIR) + "/images/menu_bg_" +
                                     set.resId + ".png");

    eng::Stage stage(GALLERY_WIDTH, GALLERY_HEIGHT);
    // The background is optional: when its picture cannot be read, the gallery gets a null
    // texture.
    auto* sheet = stage.addChild(buildThemeGallery(*theme, std::string("Korvane, set ") + set.resId,
                                                   bg ? eng::Texture::fromImage(bg) : nullptr));
    // Adding 0.5 before the cast rounds to the nearest whole pixel instead of down.
    const int w = int(GALLERY_WIDTH * set.factor + 0.5), h = int(GALLERY_HEIGHT * set.factor + 0.5);
    stage.setViewport({0, 0, float(w), float(h)});
    eng::SoftwareRenderer renderer;
    stage.render(renderer, w, h);
    eng::PixelImage shot;
    ASSERT_TRUE(renderer.readPixels(shot));
    const std::string out =
        std::string(SHARDMINE_BINARY_DIR) + "/gallery/korvane_" + set.resId + ".png";
    ASSERT_TRUE(eng::savePng(shot, out));

    // The states differ on screen: the big button's up, hover and pressed pictures are not the
    // same pixels.
    auto sample = [&](float lx, float ly) {
        return shot.pixel(int(lx * set.factor), int(ly * set.factor));
    };
    auto* up = sheet->getChildAt(3);  // background, heading... the first state button
    ASSERT_NE(up, nullptr);
    // The state buttons stand 126 units apart from x = 10, and each is sampled 60 units in and 6
    // down. The up button's point (70, 56) is pixel (333, 266) at factor 4.76.
    eng::Color upC = sample(10 + 60, 50 + 6), hoverC = sample(10 + 126 + 60, 50 + 6),
               downC = sample(10 + 252 + 60, 50 + 6), offC = sample(10 + 378 + 60, 50 + 6);
    EXPECT_NE(upC, hoverC);
    EXPECT_NE(upC, downC);
    EXPECT_NE(upC, offC);
    // The heading's text is drawn (light pixels on the dark sheet).
    int light = 0;
    for (int y = int(6 * set.factor); y < int(28 * set.factor); ++y)
        for (int x = int(10 * set.factor); x < int(200 * set.factor); ++x)
            light += shot.pixel(x, y).r > 200 ? 1 : 0;
    // The threshold grows with the area: more than 40 light pixels at factor 1, more than 906 at
    // 4.76.
    EXPECT_GT(light, int(40 * set.factor * set.factor));
}

INSTANTIATE_TEST_SUITE_P(Sets, ThemeGalleryTest,
                         ::testing::Values(SetCase{"ld", 1.0}, SetCase{"hd", 4.76}),
                         [](const auto& info) { return std::string(info.param.resId); });

}  // namespace
