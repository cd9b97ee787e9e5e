/*
 * Draws quads with SDL's renderer into a 64 x 64 window and compares the colours read back.
 * SetUp() makes a window and renderer for each test, and TearDown() undoes them in reverse order.
 * A test runs beginFrame(), drawQuad() and endFrame(), then takes the picture with frame() and
 * checks it with expectNear(). cachedTextures() shows whether pictures were uploaded again or
 * reused.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/render/sdl/SdlRenderer.h"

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
        Quad q;
        q.image = image;
        q.source = image ? Rect{0, 0, float(image->width()), float(image->height())} : Rect{};
        q.corners = {Point{x, y}, Point{x + w, y}, Point{x + w, y + h}, Point{x, y + h}};
        q.tint = tint;
        return q;
    }
    // The check is EXPECT because a fatal ASSERT only compiles in a function that returns void.
    PixelImage frame() {
        PixelImage out;
        EXPECT_TRUE(renderer->readPixels(out));
        return out;
    }
    // Compares colour only, not alpha, with a few steps of room for rounding in SDL's blending.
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

}  // namespace
}  // namespace eng
