/*
 * Draws small display trees through a Stage and the software renderer and checks single window
 * pixels. Each test adds nodes to the fixture's stage, calls draw() and probes the framebuffer it
 * gets back. The expected places are worked out from stage units times the viewport scale, often
 * with a probe on either side of an edge, so that a shift by one pixel shows. lastQuadCount() adds
 * what pixels can't tell: how many quads the frame took.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/display/ColorRect.h"
#include "engine/display/Image.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/display/TextureAtlas.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/engine/display/TestArt.h"

using namespace eng;

namespace {

constexpr Color kBg{40, 40, 40, 255};
constexpr Color kRed{220, 30, 30, 255};
constexpr Color kBlue{30, 60, 220, 255};
constexpr Color kYellow{240, 200, 20, 255};
constexpr Color kGreen{30, 180, 60, 255};
constexpr Color kWhite{255, 255, 255, 255};

// A 12x12 frame picture: a 4-pixel yellow border around a green 4x4 centre.
std::shared_ptr<Texture> frameTexture() {
    auto img = testart::solid(12, 12, kYellow);
    testart::fill(*img, 4, 4, 4, 4, kGreen);
    return Texture::fromImage(img);
}

// The stage is 100 x 80 units shown at twice that in a 200 x 160 window, so stage (x, y) is
// window pixel (2x, 2y).
class SceneRender : public ::testing::Test {
  protected:
    SceneRender() : stage(100, 80) {
        stage.setViewport({0, 0, 200, 160});
        // The font registry outlives the fixture, so the destructor takes the name out again.
        BitmapFont::registerFont("Block", testart::blockFont());
    }
    ~SceneRender() override { BitmapFont::unregisterFont("Block"); }

    // Renders the whole tree over opaque black, so a pixel that no node covers reads {0, 0, 0,
    // 255}. The result refers to the renderer's own picture, which the next draw() changes.
    const PixelImage& draw() {
        stage.render(renderer, 200, 160, {0, 0, 0, 255});
        return renderer.framebuffer();
    }

    Stage stage;
    SoftwareRenderer renderer;
};

TEST_F(SceneRender, DrawsAtlasNineSliceTextClipAndRotationToPng) {
    stage.addChild(std::make_unique<ColorRect>(100, 80, kBg));

    // Atlas at 2 pixels per unit: each 16-pixel square is 8 units wide.
    auto atlasImg = testart::solid(32, 16, kRed);
    testart::fill(*atlasImg, 16, 0, 16, 16, kBlue);
    TextureAtlas atlas(atlasImg, R"(<TextureAtlas>
        <SubTexture name="red" x="0" y="0" width="16" height="16"/>
        <SubTexture name="blue" x="16" y="0" width="16" height="16"/>
      </TextureAtlas>)",
                       2);
    auto* red = stage.addChild(std::make_unique<Image>(atlas.getTexture("red")));
    red->setPosition(5, 5);

    // Nine-slice drawn at half a unit per texture pixel: corners 2 units (4 window pixels).
    auto* panel =
        stage.addChild(std::make_unique<Scale9Image>(frameTexture(), Rect{4, 4, 4, 4}, 0.5f));
    panel->setPosition(20, 5);
    // The panel fills window x 40 to 99 and y 10 to 49. With 4-pixel corners, (43, 13) is the last
    // corner pixel and (44, 14) the first of the green centre.
    panel->setSize(30, 20);

    auto* label = stage.addChild(std::make_unique<TextField>(40, 12, "AB", "Block", 10, kYellow));
    label->setPosition(5, 50);

    auto* faded = stage.addChild(std::make_unique<ColorRect>(10, 10, kWhite));
    faded->setPosition(5, 30);
    faded->setAlpha(0.5f);

    // A 30x30 square clipped to a 10x10 window of its holder.
    auto* holder = stage.addChild(std::make_unique<Sprite>());
    holder->setPosition(55, 40);
    holder->setClipRect(Rect{0, 0, 10, 10});
    // The child spans stage (50, 35) to (80, 65), but the clip leaves only (55, 40) to (65, 50),
    // which is window x 110 to 129 and y 80 to 99. The three "cut" probes lie inside the child and
    // outside the clip.
    holder->addChild(std::make_unique<ColorRect>(30, 30, kWhite))->setPosition(-5, -5);

    auto* turned = stage.addChild(std::make_unique<Image>(atlas.getTexture("blue")));
    // The pivot is the centre of the 8-unit image, so it turns in place about window (160, 40).
    // Its tips reach 4 * sqrt(2) = 5.66 units, about 11.3 pixels: (160, 30) is inside, while (153,
    // 33) would be covered only by the unturned square.
    turned->setPivot(4, 4);
    turned->setPosition(80, 20);
    turned->setRotation(std::numbers::pi_v<float> / 4);

    const PixelImage& fb = draw();
    ASSERT_TRUE(savePng(fb, SHARDMINE_BINARY_DIR "/test-output/scene.png"));

    struct Probe {
        const char* what;
        int x, y;
        Color c;
    } probes[] = {
        {"atlas image", 10, 10, kRed},
        {"atlas image far corner", 25, 25, kRed},
        {"right of the atlas image", 26, 20, kBg},
        {"nine-slice corner", 40, 10, kYellow},
        {"nine-slice corner inner edge", 43, 13, kYellow},
        {"nine-slice centre starts", 44, 14, kGreen},
        {"nine-slice centre", 70, 30, kGreen},
        {"nine-slice top edge", 70, 11, kYellow},
        {"nine-slice left edge", 41, 30, kYellow},
        {"nine-slice right edge", 97, 30, kYellow},
        {"nine-slice bottom corner", 99, 49, kYellow},
        {"below the nine-slice", 70, 50, kBg},
        {"glyph A", 20, 112, kYellow},
        {"glyph B", 40, 112, kYellow},
        {"between the glyphs", 29, 112, kBg},
        {"clipped child inside", 115, 85, kWhite},
        {"clipped child cut left", 105, 85, kBg},
        {"clipped child cut right", 135, 85, kBg},
        {"clipped child cut below", 115, 105, kBg},
        {"rotated centre", 160, 40, kBlue},
        {"rotated tip above", 160, 30, kBlue},
        {"rotated: unturned corner", 153, 33, kBg},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(fb.pixel(p.x, p.y), p.c) << p.what << " at " << p.x << "," << p.y;
    // White at half alpha over grey 40 is 255 * 0.5 + 40 * 0.5 = 147.5, so 148 with one step of
    // rounding allowed.
    Color half = fb.pixel(15, 65);
    EXPECT_NEAR(half.r, 148, 1);
    EXPECT_EQ(half.a, 255);
}

TEST_F(SceneRender, NineSliceSmallerThanItsCornersShrinksThem) {
    auto* panel =
        stage.addChild(std::make_unique<Scale9Image>(frameTexture(), Rect{4, 4, 4, 4}, 1));
    panel->setSize(4, 4);  // corners of 4 + 4 units squeezed into 4: each 2 units
    panel->setWidth(4);
    EXPECT_FLOAT_EQ(panel->width(), 4);
    const PixelImage& fb = draw();
    // Each 2-unit corner is 4 window pixels, so the four fill 8 x 8 pixels: (7, 7) is the last
    // yellow one and (8, 8) shows the clear colour.
    EXPECT_EQ(fb.pixel(0, 0), kYellow);
    EXPECT_EQ(fb.pixel(7, 7), kYellow);
    EXPECT_EQ(fb.pixel(8, 8), (Color{0, 0, 0, 255}));
    EXPECT_EQ(stage.lastQuadCount(), 4);  // edges and centre have no room
}

TEST_F(SceneRender, ViewportOffsetAndHiddenNodesAndClippedSubtreesDrawNothing) {
    // 50 pixels for 100 units is a scale of 0.5, so the 10-unit red square covers window x 50 to
    // 54 and y 40 to 44.
    stage.setViewport({50, 40, 50, 40});  // half size, off the corner
    stage.addChild(std::make_unique<ColorRect>(10, 10, kRed));
    auto* hidden = stage.addChild(std::make_unique<ColorRect>(100, 80, kWhite));
    hidden->setVisible(false);
    auto* clipped = stage.addChild(std::make_unique<Sprite>());
    clipped->setClipRect(Rect{0, 0, 0, 0});
    clipped->addChild(std::make_unique<ColorRect>(100, 80, kWhite));
    const PixelImage& fb = draw();
    EXPECT_EQ(fb.pixel(50, 40), kRed);
    EXPECT_EQ(fb.pixel(54, 44), kRed);
    EXPECT_EQ(fb.pixel(55, 45), (Color{0, 0, 0, 255}));
    EXPECT_EQ(fb.pixel(49, 40), (Color{0, 0, 0, 255}));
    // Only the red square counts: hidden and fully clipped nodes must be dropped before they
    // become quads, not just end up unseen.
    EXPECT_EQ(stage.lastQuadCount(), 1);
}

}  // namespace
