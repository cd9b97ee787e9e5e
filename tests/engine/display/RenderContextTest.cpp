/*
 * Renders a small scene into a Renderer that merely records, then checks the quads and clip
 * rectangles the stage handed over. One render covers position, trimming, alpha and culling; the
 * same scene is then rendered again with two nested clips.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/ColorRect.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "tests/engine/display/TestArt.h"

using namespace eng;

namespace {

// beginFrame drops the quads of the frame before but leaves the clips, so a test that renders
// twice clears those itself.
struct Recorder : Renderer {
    std::vector<Quad> quads;
    std::vector<std::optional<Rect>> clips;
    void beginFrame(int, int, Color) override { quads.clear(); }
    void setClip(const std::optional<Rect>& c) override { clips.push_back(c); }
    void drawQuad(const Quad& q) override { quads.push_back(q); }
    void endFrame() override {}
    bool readPixels(PixelImage&) override { return false; }
};

TEST(RenderContext, EmitsQuadsWithFrameOffsetsAccumulatedAlphaAndCulling) {
    Stage stage(100, 100);
    stage.setViewport({0, 0, 200, 200});  // 2 pixels per unit
    // A 4x4 region trimmed out of an 8x8 picture, 2 pixels to the right and 1 down.
    auto img = testart::solid(16, 16, {255, 255, 255, 255});
    auto tex = std::make_shared<Texture>(img, Rect{4, 4, 4, 4}, Rect{-2, -1, 8, 8}, 2);
    auto* holder = stage.addChild(std::make_unique<Sprite>());
    holder->setAlpha(0.5f);
    auto* image = holder->addChild(std::make_unique<Image>(tex));
    image->setPosition(10, 10);
    image->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(image->width(), 4);  // untrimmed 8 pixels at scale 2
    auto* away = stage.addChild(std::make_unique<ColorRect>(5, 5));
    // 150 units is pixel 300, past the 200-pixel window, so a single quad is expected below.
    away->setPosition(150, 0);  // off the window

    Recorder rec;
    stage.render(rec, 200, 200);
    ASSERT_EQ(rec.quads.size(), 1u);
    const Quad& q = rec.quads[0];
    EXPECT_EQ(q.image, img.get());
    EXPECT_EQ(q.source, (Rect{4, 4, 4, 4}));
    // Local (1, 0.5) .. (3, 2.5) at (10, 10), doubled.
    EXPECT_FLOAT_EQ(q.corners[0].x, 22);
    EXPECT_FLOAT_EQ(q.corners[0].y, 21);
    // Corner 2 lies opposite corner 0: (10 + 3) * 2 = 26 and (10 + 2.5) * 2 = 25.
    EXPECT_FLOAT_EQ(q.corners[2].x, 26);
    EXPECT_FLOAT_EQ(q.corners[2].y, 25);
    // 0.5 * 0.5 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(q.tint.a, 64);
    EXPECT_EQ(stage.lastQuadCount(), 1);

    // Clips nest and are lifted again after the container.
    holder->setClipRect(Rect{0, 0, 50, 50});
    auto* inner = holder->addChild(std::make_unique<Sprite>());
    inner->setClipRect(Rect{40, 40, 20, 20});
    inner->addChild(std::make_unique<ColorRect>(100, 100));
    rec.clips.clear();
    stage.render(rec, 200, 200);
    ASSERT_GE(rec.clips.size(), 4u);
    EXPECT_EQ(rec.clips[1], (Rect{0, 0, 100, 100}));
    // The inner clip spans 40 to 60 units, or pixels 80 to 120; the outer one ends at 100, which
    // leaves 20.
    EXPECT_EQ(rec.clips[2], (Rect{80, 80, 20, 20}));
    EXPECT_EQ(rec.clips.back(), std::nullopt);
}

}  // namespace
