#include "engine/display/OverlayLayer.h"

#include <gtest/gtest.h>

#include "engine/display/ColorRect.h"
#include "engine/display/Stage.h"
#include "engine/render/SoftwareRenderer.h"

using namespace eng;

namespace {

constexpr Color kRed{220, 30, 30, 255};
constexpr Color kGreen{30, 180, 60, 255};
constexpr Color kBlue{30, 60, 220, 255};

// A 100 x 80 stage shown at twice its size with a 10-pixel offset: stage (x, y) is window pixel
// (10 + 2x, 2y).
class OverlayLayerTest : public ::testing::Test {
  protected:
    OverlayLayerTest() : stage(100, 80) { stage.setViewport({10, 0, 200, 160}); }
    Stage stage;
};

}  // namespace

TEST_F(OverlayLayerTest, DrawsInWindowPixelsAboveEverythingTheStageHolds) {
    stage.addChild(std::make_unique<ColorRect>(100, 80, kRed));
    OverlayLayer& overlay = OverlayLayer::of(stage);
    auto* box = overlay.addChild(std::make_unique<ColorRect>(20, 20, kBlue));
    box->setPosition(30, 40);
    // Added after the overlay: still beneath it once the overlay is asked for again.
    stage.addChild(std::make_unique<ColorRect>(100, 80, kGreen));
    EXPECT_EQ(&OverlayLayer::of(stage), &overlay);
    EXPECT_EQ(stage.getChildIndex(&overlay), stage.numChildren() - 1);

    SoftwareRenderer renderer;
    stage.render(renderer, 220, 160);
    const PixelImage& px = renderer.framebuffer();
    EXPECT_EQ(px.pixel(35, 45), kBlue);  // window pixels, not stage units
    EXPECT_EQ(px.pixel(49, 59), kBlue);
    EXPECT_EQ(px.pixel(51, 61), kGreen);
    EXPECT_EQ(px.pixel(150, 100), kGreen);
}

TEST_F(OverlayLayerTest, TakesNoTouchesAndConvertsBetweenStageAndScreen) {
    auto* under = stage.addChild(std::make_unique<ColorRect>(100, 80, kRed));
    OverlayLayer& overlay = OverlayLayer::of(stage);
    overlay.addChild(std::make_unique<ColorRect>(220, 160, kBlue));
    EXPECT_EQ(stage.hitTestStage({20, 20}), under);

    Point screen = overlay.stageToScreen({25, 10});
    EXPECT_FLOAT_EQ(screen.x, 60);
    EXPECT_FLOAT_EQ(screen.y, 20);
    Point back = overlay.screenToStage(screen);
    EXPECT_FLOAT_EQ(back.x, 25);
    EXPECT_FLOAT_EQ(back.y, 10);
    // Window-sized content does not stretch the stage's bounds.
    Rect bounds = stage.getBounds(&stage);
    EXPECT_FLOAT_EQ(bounds.width, 100);
    EXPECT_FLOAT_EQ(bounds.height, 80);
}
