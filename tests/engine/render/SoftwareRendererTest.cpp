/*
 * Checks the software renderer's pixels against values worked out by hand, and the PNG codec with
 * a round trip. A frame is beginFrame() and then drawQuad() calls, after which framebuffer() or
 * readPixels() gives the result. A pixel belongs to a shape when its centre does, so a rectangle
 * from 5 to 15 fills pixels 5 to 14. The renderer carries state along: a clip holds until it is
 * reset, and converted pictures are kept across frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/ImageCodec.h"
#include "engine/render/SoftwareRenderer.h"

using namespace eng;

namespace {

// Corners go clockwise from the top left, matching the source rectangle's corners in the same
// order. With a null img the quad is a solid fill of the tint, and src plays no part.
Quad rectQuad(const PixelImage* img, Rect src, Rect dst, Color tint = {255, 255, 255, 255}) {
    Quad q;
    q.image = img;
    q.source = src;
    q.corners = {Point{dst.x, dst.y}, Point{dst.right(), dst.y}, Point{dst.right(), dst.bottom()},
                 Point{dst.x, dst.bottom()}};
    q.tint = tint;
    return q;
}

TEST(SoftwareRenderer, FillsBlendsTintsAndClips) {
    SoftwareRenderer r;
    r.beginFrame(20, 10, {0, 0, 0, 255});
    r.drawQuad(rectQuad(nullptr, {}, {0, 0, 10, 10}, {255, 0, 0, 255}));
    r.drawQuad(rectQuad(nullptr, {}, {5, 0, 10, 10}, {0, 0, 255, 128}));  // half over the red
    r.setClip(Rect{16, 2, 2, 2});
    r.drawQuad(rectQuad(nullptr, {}, {0, 0, 20, 10}, {0, 255, 0, 255}));
    r.setClip(std::nullopt);
    r.endFrame();
    const PixelImage& fb = r.framebuffer();
    EXPECT_EQ(fb.pixel(2, 5), (Color{255, 0, 0, 255}));
    // Alpha 128 blends as src * 128/255 + dst * 127/255, so the red falls from 255 to 127 and blue
    // comes in at 128. At (12, 5) the same quad lies on black and only the blue is left.
    EXPECT_EQ(fb.pixel(7, 5), (Color{127, 0, 128, 255}));
    EXPECT_EQ(fb.pixel(12, 5), (Color{0, 0, 128, 255}));
    // The clip covers x 16 to 17 and y 2 to 3. Its right and bottom edges are exclusive, which
    // (18, 3) and (16, 4) check.
    EXPECT_EQ(fb.pixel(16, 2), (Color{0, 255, 0, 255}));
    EXPECT_EQ(fb.pixel(17, 3), (Color{0, 255, 0, 255}));
    EXPECT_EQ(fb.pixel(18, 3), (Color{0, 0, 0, 255}));
    EXPECT_EQ(fb.pixel(16, 4), (Color{0, 0, 0, 255}));

    PixelImage copy;
    ASSERT_TRUE(r.readPixels(copy));
    EXPECT_EQ(copy.bytes(), fb.bytes());
}

TEST(SoftwareRenderer, CopiesTexelsAtOneToOneAndTintsThem) {
    PixelImage tex(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex.setPixel(x, y, {uint8_t(x * 60), uint8_t(y * 60), 200, 255});
    tex.setPixel(3, 3, {10, 20, 30, 0});  // transparent texel leaves the background
    SoftwareRenderer r;
    r.beginFrame(10, 10, {9, 9, 9, 255});
    r.drawQuad(rectQuad(&tex, {1, 1, 3, 3}, {2, 2, 3, 3}));
    r.drawQuad(rectQuad(&tex, {1, 1, 1, 1}, {6, 6, 1, 1}, {255, 128, 255, 255}));
    r.endFrame();
    const PixelImage& fb = r.framebuffer();
    // Pixel (x, y) shows texel (x - 1, y - 1), and texel (tx, ty) is (60 * tx, 60 * ty, 200). So
    // (4, 3) takes texel (3, 2) = (180, 120, 200), and (4, 4) takes the transparent texel (3, 3).
    EXPECT_EQ(fb.pixel(2, 2), (Color{60, 60, 200, 255}));
    EXPECT_EQ(fb.pixel(3, 2), (Color{120, 60, 200, 255}));
    EXPECT_EQ(fb.pixel(4, 3), (Color{180, 120, 200, 255}));
    EXPECT_EQ(fb.pixel(4, 4), (Color{9, 9, 9, 255}));
    EXPECT_EQ(fb.pixel(5, 2), (Color{9, 9, 9, 255}));
    EXPECT_EQ(fb.pixel(6, 6), (Color{60, 30, 200, 255}));
}

// The renderer keeps converted pictures between frames: a picture changed (or copied and the copy
// changed) since is drawn with its new pixels. A default picture has an id of its own too.
TEST(SoftwareRenderer, DrawsChangedAndCopiedPicturesWithTheirNewPixels) {
    PixelImage a(1, 1);
    a.setPixel(0, 0, {255, 0, 0, 255});
    SoftwareRenderer r;
    auto draw = [&](const PixelImage& x, const PixelImage& y) {
        r.beginFrame(2, 1, {0, 0, 0, 255});
        r.drawQuad(rectQuad(&x, {0, 0, 1, 1}, {0, 0, 1, 1}));
        r.drawQuad(rectQuad(&y, {0, 0, 1, 1}, {1, 0, 1, 1}));
        r.endFrame();
    };
    // This first frame makes the renderer convert the red picture, so a stale conversion would
    // show as red in the later frames.
    draw(a, a);
    EXPECT_EQ(r.framebuffer().pixel(0, 0), (Color{255, 0, 0, 255}));
    PixelImage b = a;
    EXPECT_NE(b.id(), a.id());
    a.setPixel(0, 0, {0, 255, 0, 255});
    b.setPixel(0, 0, {0, 0, 255, 255});
    draw(a, b);
    EXPECT_EQ(r.framebuffer().pixel(0, 0), (Color{0, 255, 0, 255}));
    EXPECT_EQ(r.framebuffer().pixel(1, 0), (Color{0, 0, 255, 255}));
    // Byte 0 is the red of pixel (0, 0). The picture has been drawn since its last setPixel(), so
    // a conversion with the old bytes exists and this write has to make it out of date.
    a.data()[0] = 9;  // written through the pointer
    draw(a, b);
    EXPECT_EQ(r.framebuffer().pixel(0, 0), (Color{9, 255, 0, 255}));
    PixelImage empty1, empty2;
    EXPECT_NE(empty1.id(), empty2.id());
}

TEST(SoftwareRenderer, ReadsBackStraightColourOverATransparentClear) {
    SoftwareRenderer r;
    r.beginFrame(2, 1, {0, 0, 0, 0});
    r.drawQuad(rectQuad(nullptr, {}, {0, 0, 1, 1}, {255, 100, 0, 128}));
    r.endFrame();
    PixelImage out;
    ASSERT_TRUE(r.readPixels(out));
    // The colour comes back straight, as it was drawn; premultiplied by alpha it would read about
    // (128, 50, 0, 128).
    EXPECT_EQ(out.pixel(0, 0), (Color{255, 100, 0, 128}));
    EXPECT_EQ(out.pixel(1, 0), (Color{0, 0, 0, 0}));
}

TEST(SoftwareRenderer, FiltersMagnifiedPicturesWithoutBleedingPastTheSource) {
    // Black | white, then a red texel outside the source rectangle.
    PixelImage tex(3, 1);
    tex.setPixel(0, 0, {0, 0, 0, 255});
    tex.setPixel(1, 0, {255, 255, 255, 255});
    tex.setPixel(2, 0, {255, 0, 0, 255});
    SoftwareRenderer r;
    r.beginFrame(8, 1, {0, 0, 0, 255});
    r.drawQuad(rectQuad(&tex, {0, 0, 2, 1}, {0, 0, 8, 1}));
    const PixelImage& fb = r.framebuffer();
    EXPECT_EQ(fb.pixel(0, 0).r, 0);
    EXPECT_EQ(fb.pixel(7, 0), (Color{255, 255, 255, 255}));  // no red from the neighbour
    for (int x = 1; x < 8; ++x)
        EXPECT_GE(fb.pixel(x, 0).r, fb.pixel(x - 1, 0).r);
    // At four pixels per texel the texel centres fall at x = 2 and x = 6. Linear filtering gives
    // pixel 3 about 255 * 0.375 = 96 and pixel 4 about 255 * 0.625 = 159, and the bounds leave
    // room around both.
    EXPECT_GT(fb.pixel(4, 0).r, 64);
    EXPECT_LT(fb.pixel(3, 0).r, 192);
}

TEST(SoftwareRenderer, RotatedQuadsCoverTheirTurnedArea) {
    // A 10x10 square turned 45 degrees around (20, 20): a diamond with corners 7.07 away.
    SoftwareRenderer r;
    r.beginFrame(40, 40, {0, 0, 0, 255});
    Quad q;
    const float h = 5 * std::numbers::sqrt2_v<float>;
    q.corners = {Point{20, 20 - h}, Point{20 + h, 20}, Point{20, 20 + h}, Point{20 - h, 20}};
    q.tint = {255, 255, 255, 255};
    r.drawQuad(q);
    const PixelImage& fb = r.framebuffer();
    EXPECT_EQ(fb.pixel(20, 20).r, 255);
    EXPECT_EQ(fb.pixel(20, 14).r, 255);
    EXPECT_EQ(fb.pixel(25, 19).r, 255);
    EXPECT_EQ(fb.pixel(15, 15).r, 0);  // where an unturned square would have its corner
    EXPECT_EQ(fb.pixel(24, 24).r, 0);
    // Exactly the pixels whose centres lie inside the diamond.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Inside the diamond the distances along x and y add up to less than h = 7.07. Pixel
            // (25, 19) gives 5.5 + 0.5 = 6 and is inside; pixel (24, 24) gives 4.5 + 4.5 = 9 and
            // is outside.
            bool inside = std::abs(x + 0.5f - 20) + std::abs(y + 0.5f - 20) < h;
            ASSERT_EQ(fb.pixel(x, y).r == 255, inside) << x << "," << y;
        }
}

// Broken data can reach the renderer as infinite, NaN or absurdly large numbers; such quads
// draw nothing (and never turn those numbers into pixel indices).
TEST(SoftwareRenderer, SkipsQuadsWithNumbersNoSceneHas) {
    PixelImage img(4, 4);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Rect src, dst;
        bool picture;
    };
    // Being finite is not enough: the square from -1e30 to 1e30 would cover the whole frame and
    // must still be skipped. In the case from -inf with size inf, the far edge is -inf + inf,
    // which is NaN.
    for (const Case& c :
         {Case{{0, 0, 4, 4}, {nan, 0, 10, 10}, true}, Case{{0, 0, 4, 4}, {0, 0, inf, 10}, true},
          Case{{0, 0, 4, 4}, {-inf, -inf, inf, inf}, false},
          Case{{0, 0, 4, 4}, {-3e38f, 0, 3e38f, 10}, true},
          Case{{0, 0, 4, 4}, {-1e30f, -1e30f, 2e30f, 2e30f}, false},
          Case{{nan, 0, 4, 4}, {0, 0, 10, 10}, true}, Case{{1e30f, 0, 4, 4}, {0, 0, 10, 10}, true},
          Case{{0, 0, 1e30f, 4}, {0, 0, 10, 10}, true}}) {
        SoftwareRenderer r;
        r.beginFrame(10, 10, {0, 0, 0, 255});
        r.drawQuad(rectQuad(c.picture ? &img : nullptr, c.src, c.dst, {255, 0, 0, 255}));
        Quad turned = rectQuad(c.picture ? &img : nullptr, c.src, c.dst, {255, 0, 0, 255});
        // The same area, but the edge from corner 0 to corner 1 now runs down instead of across.
        std::swap(turned.corners[1], turned.corners[3]);  // not axis-aligned
        r.drawQuad(turned);
        r.endFrame();
        EXPECT_EQ(r.quadsDrawn(), 0);
        EXPECT_EQ(r.framebuffer().pixel(5, 5), (Color{0, 0, 0, 255}));
    }
}

// The pixel with alpha 4 must keep its exact colour, which a trip through premultiplied values
// would lose. Junk bytes, no bytes and an empty picture each give an empty result.
TEST(ImageCodec, RoundTripsThroughPng) {
    PixelImage img(3, 2);
    img.setPixel(0, 0, {1, 2, 3, 4});
    img.setPixel(2, 1, {250, 128, 0, 255});
    std::vector<uint8_t> png = encodePng(img);
    ASSERT_FALSE(png.empty());
    auto back = decodeImage(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->bytes(), img.bytes());
    std::vector<uint8_t> junk{1, 2, 3, 4, 5};
    EXPECT_FALSE(loadPng(junk));
    EXPECT_FALSE(decodeImage({}));
    EXPECT_TRUE(encodePng(PixelImage()).empty());
}

}  // namespace
