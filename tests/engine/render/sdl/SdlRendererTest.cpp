#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "tests/engine/render/TestQuads.h"

namespace eng {
namespace {

// SDL's renderer under the dummy video driver (software), read back after each frame.
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("t", 0, 0, 64, 64, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(window);
        ASSERT_TRUE(renderer->valid());
        // frame() reads after endFrame(), and SDL does not promise that the back buffer keeps its
        // contents after a present, so finished frames have to be kept.
        renderer->setKeepFrames(true);
    }
    void TearDown() override {
        // The renderer was built on the window, so it goes first. TearDown() also runs after a
        // failed SetUp(), when either of them may be null.
        renderer.reset();
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static Quad rect(float x, float y, float w, float h, Color tint, const PixelImage* image) {
        return testquads::upright(x, y, w, h, tint, image);
    }
    PixelImage frame() {
        PixelImage out;
        EXPECT_TRUE(renderer->readPixels(out));
        return out;
    }
    static void expectNear(Color got, Color want, int tolerance = 3) {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, DrawsSolidTintedAndTexturedQuadsWithinTheClip) {
    PixelImage white(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            white.setPixel(x, y, {255, 255, 255, 255});
        }
    }
    renderer->beginFrame(64, 64, {0, 0, 0, 255});
    renderer->drawQuad(rect(0, 0, 16, 16, {255, 0, 0, 255}, nullptr));
    renderer->drawQuad(rect(16, 0, 16, 16, {0, 255, 0, 255}, &white));      // tint on a texture
    renderer->drawQuad(rect(32, 0, 16, 16, {255, 255, 255, 128}, &white));  // half alpha
    renderer->setClip(Rect{0, 32, 8, 32});
    // The quad spans x 0 to 31 but the clip ends at 8, so (4, 48) turns blue and (20, 48) keeps
    // the clear colour.
    renderer->drawQuad(rect(0, 32, 32, 32, {0, 0, 255, 255}, nullptr));
    renderer->setClip(std::nullopt);
    renderer->endFrame();

    PixelImage f = frame();
    expectNear(f.pixel(8, 8), {255, 0, 0, 255});
    expectNear(f.pixel(24, 8), {0, 255, 0, 255});
    expectNear(f.pixel(40, 8), {128, 128, 128, 255});
    expectNear(f.pixel(4, 48), {0, 0, 255, 255});
    expectNear(f.pixel(20, 48), {0, 0, 0, 255});  // clipped away
    expectNear(f.pixel(60, 60), {0, 0, 0, 255});
    // Two quads drew the white picture with different tints, so the tint can't be part of what is
    // cached; solid quads add no entry.
    EXPECT_EQ(renderer->cachedTextures(), 1u);  // uploaded once, reused
}

// A picture changed after it was drawn, and a copy of it changed, are drawn with their own
// pixels, never the stale upload.
TEST_F(SdlRendererTest, DrawsAChangedPictureAndItsCopyWithTheirNewPixels) {
    PixelImage picture(2, 2);
    for (int i = 0; i < 4; ++i) {
        picture.setPixel(i % 2, i / 2, {255, 0, 0, 255});
    }
    auto draw = [&](const PixelImage& a, const PixelImage* b) {
        renderer->beginFrame(64, 64, {0, 0, 0, 255});
        renderer->drawQuad(rect(0, 0, 16, 16, {255, 255, 255, 255}, &a));
        if (b) {
            renderer->drawQuad(rect(16, 0, 16, 16, {255, 255, 255, 255}, b));
        }
        renderer->endFrame();
        return frame();
    };
    expectNear(draw(picture, nullptr).pixel(8, 8), {255, 0, 0, 255});
    PixelImage copy = picture;
    for (int i = 0; i < 4; ++i) {
        picture.setPixel(i % 2, i / 2, {0, 255, 0, 255});
        copy.setPixel(i % 2, i / 2, {0, 0, 255, 255});
    }
    PixelImage f = draw(picture, &copy);
    expectNear(f.pixel(8, 8), {0, 255, 0, 255});
    expectNear(f.pixel(24, 8), {0, 0, 255, 255});
    // Three sets of pixels were drawn from two pictures: the new upload of the changed picture
    // replaces its old one instead of adding a third.
    EXPECT_EQ(renderer->cachedTextures(), 2u);
}

TEST_F(SdlRendererTest, RotatedQuadCoversItsCornersOnly) {
    renderer->beginFrame(64, 64, {0, 0, 0, 255});
    // A diamond: a square rotated by 45 degrees around (32, 32).
    Quad q;
    q.corners = {Point{32, 8}, Point{56, 32}, Point{32, 56}, Point{8, 32}};
    q.tint = {255, 255, 0, 255};
    renderer->drawQuad(q);
    renderer->endFrame();
    PixelImage f = frame();
    // Inside means |dx| + |dy| < 24, measured from (32, 32) to the pixel's centre: (32, 12) gives
    // 0.5 + 19.5 = 20, while (10, 10) gives 21.5 + 21.5 = 43.
    expectNear(f.pixel(32, 32), {255, 255, 0, 255});
    expectNear(f.pixel(32, 12), {255, 255, 0, 255});
    expectNear(f.pixel(10, 10), {0, 0, 0, 255});  // a corner of the bounding box stays empty
    expectNear(f.pixel(54, 54), {0, 0, 0, 255});
}

// On the GPU frames are kept in a target texture, and a frame redrawn only where a sprite moved
// has the pixels of the same frame drawn whole. SDL's software renderer (the dummy driver's)
// fits pictures to the clip, so there every frame is drawn whole.
TEST_F(SdlRendererTest, AFrameRedrawnWhereItChangedEqualsAWholeFrame) {
    const bool partial = renderer->accelerated();
    EXPECT_EQ(renderer->keepsFrames(), partial);
    auto picture = std::make_shared<PixelImage>(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            picture->setPixel(x, y, {uint8_t(x * 16), uint8_t(y * 16), uint8_t(x * y), 255});
        }
    }
    auto sprite = std::make_shared<PixelImage>(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            sprite->setPixel(x, y, {255, uint8_t(x * 60), 0, uint8_t(80 + y * 50)});
        }
    }
    Stage stage(64, 64);
    stage.addChild(std::make_unique<Image>(Texture::fromImage(picture, 0.25f)));  // 4x, filtered
    Image* moving = stage.addChild(std::make_unique<Image>(Texture::fromImage(sprite, 0.5f)));
    const Color clear{0, 0, 0, 255};
    stage.render(*renderer, 64, 64, clear);
    const Point places[] = {{5.5f, 7.25f}, {20, 30.5f}, {41.75f, 12}};
    for (Point p : places) {
        moving->setPosition(p.x, p.y);
        stage.render(*renderer, 64, 64, clear);
        EXPECT_EQ(stage.lastRenderWasPartial(), partial);
        PixelImage part = frame();
        renderer->beginFrame(64, 64, {255, 0, 255, 255});  // another frame in between
        renderer->endFrame();
        stage.render(*renderer, 64, 64, clear);
        EXPECT_FALSE(stage.lastRenderWasPartial());
        EXPECT_EQ(part.bytes(), frame().bytes());
    }
}

}  // namespace
}  // namespace eng
