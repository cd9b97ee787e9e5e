#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/TextureAtlas.h"
#include "tests/engine/display/TestArt.h"

using namespace eng;

namespace {

const char* kAtlasXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="game.png">
  <SubTexture name="pike0002" x="20" y="0" width="10" height="10"/>
  <SubTexture name="pike0000" x="0" y="0" width="10" height="10"/>
  <SubTexture name="pike0001" x="10" y="0" width="10" height="10"/>
  <SubTexture name="pikeman" x="0" y="10" width="4" height="4"/>
  <SubTexture name="rock0000" x="30" y="0" width="8" height="6" frameX="-2" frameY="-3" frameWidth="12" frameHeight="10"/>
  <SubTexture name="outside" x="60" y="60" width="50" height="50"/>
  <SubTexture x="0" y="0" width="1" height="1"/>
</TextureAtlas>)";

TEST(TextureAtlas, CutsNamedRegionsAndListsThemInNameOrder) {
    auto img = testart::solid(64, 64, {0, 0, 0, 255});
    TextureAtlas atlas(img, kAtlasXml);
    ASSERT_TRUE(atlas.ok());

    auto t = atlas.getTexture("pike0001");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->region(), (Rect{10, 0, 10, 10}));
    EXPECT_EQ(t->image(), img.get());
    EXPECT_EQ(atlas.getTexture("nope"), nullptr);

    std::vector<std::string> names = atlas.getNames("pike");
    EXPECT_EQ(names, (std::vector<std::string>{"pike0000", "pike0001", "pike0002", "pikeman"}));
    auto frames = atlas.getTextures("pike000");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], atlas.getTexture("pike0000"));
    EXPECT_EQ(frames[2], atlas.getTexture("pike0002"));
    EXPECT_TRUE(atlas.getTextures("zzz").empty());
    EXPECT_EQ(atlas.getNames().size(), 6u);  // the unnamed element is skipped

    // Regions are kept inside the picture.
    EXPECT_EQ(atlas.getTexture("outside")->region(), (Rect{60, 60, 4, 4}));
}

TEST(TextureAtlas, FrameOffsetsRestoreTheUntrimmedSize) {
    auto img = testart::solid(64, 64, {0, 0, 0, 255});
    TextureAtlas atlas(img, kAtlasXml, 2);
    auto rock = atlas.getTexture("rock0000");
    ASSERT_TRUE(rock && rock->frame());
    // Logical size is the untrimmed frame at scale 2; the region sits 2, 3 pixels in.
    EXPECT_FLOAT_EQ(rock->width(), 6);
    EXPECT_FLOAT_EQ(rock->height(), 5);
    EXPECT_EQ(rock->regionInFrame(), (Rect{1, 1.5f, 4, 3}));
}

TEST(TextureAtlas, BrokenDescriptorGivesAnEmptyAtlas) {
    TextureAtlas atlas(testart::solid(4, 4, {}), "<TextureAtlas><SubTexture name=");
    EXPECT_FALSE(atlas.ok());
    EXPECT_TRUE(atlas.getNames().empty());
}

TEST(Image, TakesTheTexturesLogicalSize) {
    // A 476-pixel picture of the hd set is 100 units wide; 190 pixels are 40 units (rounded).
    auto hd = Texture::fromImage(testart::solid(476, 238, {}), 4.76f);
    Image img(hd);
    EXPECT_NEAR(img.width(), 100, 1e-3);
    EXPECT_NEAR(img.height(), 50, 1e-3);
    Image small(Texture::fromImage(testart::solid(190, 95, {}), 4.76f));
    EXPECT_NEAR(small.width(), 39.92f, 0.01);

    // Swapping keeps the size unless asked to re-read it.
    auto other = Texture::fromImage(testart::solid(20, 10, {}));
    img.setTexture(other);
    EXPECT_NEAR(img.width(), 100, 1e-3);
    img.readjustSize();
    EXPECT_FLOAT_EQ(img.width(), 20);
    img.setTexture(hd, true);
    EXPECT_NEAR(img.height(), 50, 1e-3);
    EXPECT_EQ(img.texture(), hd);
}

}  // namespace

namespace {

// Numbers that are not finite read as missing: a region of such numbers is empty and inside
// the picture, a frame of them has no size, and nothing made from them is NaN or infinite.
TEST(TextureAtlas, NumbersThatAreNotFiniteReadAsMissing) {
    auto img = testart::solid(16, 16, {0, 0, 0, 255});
    TextureAtlas atlas(img, R"(<TextureAtlas>
  <SubTexture name="nan" x="nan" y="2" width="4" height="4"/>
  <SubTexture name="huge" x="0" y="0" width="1e60" height="inf"/>
  <SubTexture name="frame" x="0" y="0" width="4" height="4" frameX="-inf" frameY="0" frameWidth="1e60" frameHeight="8"/>
</TextureAtlas>)");
    ASSERT_TRUE(atlas.ok());
    EXPECT_EQ(atlas.getTexture("nan")->region(), (Rect{0, 2, 4, 4}));
    EXPECT_EQ(atlas.getTexture("huge")->region(), (Rect{0, 0, 0, 0}));
    auto frame = atlas.getTexture("frame");
    ASSERT_TRUE(frame->frame());
    EXPECT_EQ(*frame->frame(), (Rect{0, 0, 0, 8}));
    EXPECT_TRUE(std::isfinite(frame->width()) && std::isfinite(frame->height()));
}

}  // namespace
